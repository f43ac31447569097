/*
 * Turns the bytes of a desktop file into a DesktopEntry, and its Exec value into an argument
 * vector that can be started directly. Parsing first gathers the raw values of the main group,
 * then a reader picks the best locale match for each key and undoes the string escapes. Exec
 * therefore passes through two separate layers: string escapes go during parsing, while quoting
 * and field codes are handled only when launch arguments are asked for. Malformed lines are
 * skipped, but a malformed Exec line refuses the launch as a whole.
 */
#include "platform/linux/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <algorithm>
#include <cstdlib>

namespace ombrel::platform {

using namespace Qt::StringLiterals;

namespace {

// One key's values: the unlocalized one and those per locale suffix, raw (not yet unescaped).
struct RawKey
{
    // Unset means the key had no unlocalized line. An empty value, as in "Name=", is set and still
    // blocks a later duplicate.
    std::optional<QString> plain;
    QHash<QString, QString> localized;
};

using RawGroup = QHash<QString, RawKey>;

// Plain ASCII ranges on purpose: a key with any other character, such as an accented letter or an
// inner space, makes its line be skipped.
bool isKeyCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-';
}

// Reads the lines of the [Desktop Entry] group. Lines that are neither comments, group headers
// nor well-formed "Key[locale]=value" pairs are skipped; the first value of a key wins.
std::optional<RawGroup> readMainGroup(const QString &text)
{
    RawGroup group;
    bool inMain = false;
    bool seenMain = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Handles files with CRLF line ends. The value is cut from this line, not from the trimmed
        // copy, so without this step it would keep the carriage return.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                continue;
            const QStringView name = trimmed.mid(1, trimmed.size() - 2);
            // Only the first main group counts; a repeated one is a broken file's second half.
            inMain = !seenMain && name == u"Desktop Entry";
            seenMain = seenMain || inMain;
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines without "=" (-1) and lines with nothing before it (0).
        if (equals <= 0)
            continue;
        QStringView key = line.left(equals).trimmed();
        QStringView value = line.mid(equals + 1);
        // Only blanks before the value go. Trailing blanks stay part of it, which is why boolean()
        // trims again.
        while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
            value = value.mid(1);

        QStringView locale;
        if (key.endsWith(u']')) {
            // For "Name[es]" the bracket is at 4 and the size is 8, so the locale is the 8 - 4 - 2
            // = 2 characters from 5, "es", and the key becomes "Name".
            const qsizetype open = key.indexOf(u'[');
            if (open <= 0)
                continue;
            locale = key.mid(open + 1, key.size() - open - 2);
            key = key.left(open);
            // An empty locale stands for the unlocalized value below, so "Name[]=x" must not get
            // that far or it would be stored as the plain Name.
            if (locale.isEmpty())
                continue;
        }
        if (key.isEmpty() || !std::all_of(key.begin(), key.end(), isKeyCharacter))
            continue;
        RawKey &raw = group[key.toString()];
        if (locale.isEmpty()) {
            if (!raw.plain)
                raw.plain = value.toString();
        } else if (!raw.localized.contains(locale.toString())) {
            raw.localized.insert(locale.toString(), value.toString());
        }
    }
    // Only a missing header gives none; a main group without any usable key still returns an empty
    // group.
    if (!seenMain)
        return std::nullopt;
    return group;
}

// The locale suffixes to try, best first, for a messages locale lang_COUNTRY.ENCODING@MODIFIER.
QStringList localeCandidates(const QString &locale)
{
    // The parts are cut from the end backwards, since dropping the encoding first would take the
    // modifier with it. "sr_RS.UTF-8@latin" yields "latin", then "sr_RS", then "RS" and "sr", and
    // so the candidates sr_RS@latin, sr_RS, sr@latin, sr.
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        country = rest.mid(underscore + 1);
        rest.truncate(underscore);
    }
    const QString &lang = rest;
    // With no candidates the reader goes straight to the unlocalized value.
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return {};
    QStringList candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        candidates << lang + u'_' + country;
    if (!modifier.isEmpty())
        candidates << lang + u'@' + modifier;
    candidates << lang;
    return candidates;
}

// Undoes the string escapes \s \n \t \r \\. With `list`, splits on unescaped ";" and turns "\;"
// into ";"; empty items are dropped. An unknown escape is kept as written.
QStringList unescape(QStringView raw, bool list)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A lone backslash at the very end has no partner to escape and is kept as an ordinary
        // character.
        if (c == u'\\' && i + 1 < raw.size()) {
            const QChar next = raw[i + 1];
            ++i;
            switch (next.unicode()) {
            case u's':
                current += u' ';
                break;
            case u'n':
                current += u'\n';
                break;
            case u't':
                current += u'\t';
                break;
            case u'r':
                current += u'\r';
                break;
            case u'\\':
                current += u'\\';
                break;
            case u';':
                // Outside a list ";" needs no escape, so "\;" falls through and keeps both
                // characters.
                if (list) {
                    current += u';';
                    break;
                }
                [[fallthrough]];
            default:
                current += c;
                current += next;
            }
        } else if (list && c == u';') {
            if (!current.isEmpty())
                items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // A single string gives exactly one item even when it is empty, and GroupReader::string()
    // relies on that when it takes the first. In a list the usual closing ";" adds nothing: "A;B;"
    // gives A and B.
    if (!list || !current.isEmpty())
        items << current;
    return items;
}

class GroupReader
{
public:
    GroupReader(const RawGroup &group, const QString &locale)
        : m_group(group)
        , m_candidates(localeCandidates(locale))
    {}

    // Tries the locale candidates in order and falls back to the unlocalized value. A key that has
    // only localized values gives none when no candidate matches.
    [[nodiscard]] std::optional<QString> raw(const QString &key, bool localized) const
    {
        const auto found = m_group.constFind(key);
        if (found == m_group.constEnd())
            return std::nullopt;
        if (localized) {
            for (const QString &candidate : m_candidates) {
                if (const auto value = found->localized.constFind(candidate);
                    value != found->localized.constEnd())
                    return *value;
            }
        }
        return found->plain;
    }

    // A missing key and an empty value both come back as an empty string, so callers cannot tell
    // them apart.
    [[nodiscard]] QString string(const QString &key, bool localized = false) const
    {
        const std::optional<QString> value = raw(key, localized);
        return value ? unescape(*value, false).constFirst() : QString();
    }

    [[nodiscard]] QStringList list(const QString &key) const
    {
        const std::optional<QString> value = raw(key, false);
        return value ? unescape(*value, true) : QStringList();
    }

    // Only the exact word "true" counts; "True", "1" or a missing key are false.
    [[nodiscard]] bool boolean(const QString &key) const
    {
        const std::optional<QString> value = raw(key, false);
        return value && value->trimmed() == u"true";
    }

private:
    // Held by reference, so the group must outlive the reader; parse() keeps both as locals, the
    // group declared first.
    const RawGroup &m_group;
    QStringList m_candidates;
};

// The file check matters because folders usually carry the execute permission too.
bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

// Leaves id and filePath empty, since the bytes do not tell them; load() fills them in.
std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &bytes, const QString &locale)
{
    if (bytes.size() > kMaxFileBytes)
        return std::nullopt;
    const std::optional<RawGroup> group = readMainGroup(QString::fromUtf8(bytes));
    if (!group)
        return std::nullopt;
    const GroupReader read(*group, locale);
    DesktopEntry entry;
    entry.type = read.string(u"Type"_s);
    entry.name = read.string(u"Name"_s, true);
    entry.icon = read.string(u"Icon"_s, true);
    entry.exec = read.string(u"Exec"_s);
    entry.tryExec = read.string(u"TryExec"_s);
    entry.startupWMClass = read.string(u"StartupWMClass"_s);
    entry.categories = read.list(u"Categories"_s);
    entry.onlyShowIn = read.list(u"OnlyShowIn"_s);
    entry.notShowIn = read.list(u"NotShowIn"_s);
    entry.noDisplay = read.boolean(u"NoDisplay"_s);
    entry.hidden = read.boolean(u"Hidden"_s);
    entry.terminal = read.boolean(u"Terminal"_s);
    entry.dbusActivatable = read.boolean(u"DBusActivatable"_s);
    return entry;
}

std::optional<DesktopEntry>
DesktopEntry::load(const QString &filePath, const QString &id, const QString &locale)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed tells a file at the cap from a larger one.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    // A file over the cap arrives here as kMaxFileBytes + 1 bytes, which parse() refuses, so a
    // cut-off file is never taken for a whole one.
    std::optional<DesktopEntry> entry = parse(bytes, locale);
    if (entry) {
        entry->id = id;
        entry->filePath = filePath;
    }
    return entry;
}

bool DesktopEntry::shownIn(const QStringList &desktops) const
{
    for (const QString &desktop : desktops) {
        if (notShowIn.contains(desktop))
            return false;
    }
    // Without OnlyShowIn the entry is shown everywhere not excluded above. With it, an empty
    // desktop list matches nothing and the entry stays hidden.
    if (onlyShowIn.isEmpty())
        return true;
    return std::any_of(desktops.begin(), desktops.end(), [this](const QString &desktop) {
        return onlyShowIn.contains(desktop);
    });
}

bool DesktopEntry::tryExecFound(const QString &searchPath) const
{
    if (tryExec.isEmpty())
        return true;
    if (tryExec.startsWith(u'/'))
        return isExecutableFile(tryExec);
    // A relative path with a folder in it would be resolved against the working folder: never.
    if (tryExec.contains(u'/'))
        return false;
    // Empty and relative PATH parts, which a shell would resolve against the working folder, are
    // passed over.
    const QStringList folders = searchPath.split(u':', Qt::SkipEmptyParts);
    return std::any_of(folders.begin(), folders.end(), [this](const QString &folder) {
        return folder.startsWith(u'/') && isExecutableFile(folder + u'/' + tryExec);
    });
}

std::optional<QStringList> splitExecLine(const QString &line)
{
    QStringList arguments;
    QString current;
    // Tracked apart from the text in `current`, so that a quoted empty string ("") still counts as
    // an argument.
    bool inArgument = false;
    bool inQuote = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuote) {
            // Inside quotes a backslash escapes only these four characters; before any other it
            // stays in the text, so "a\b" keeps its backslash.
            if (c == u'\\' && i + 1 < line.size() && QStringView(u"\"`$\\").contains(line[i + 1])) {
                current += line[++i];
            } else if (c == u'"') {
                // Closing a quote does not end the argument, only a blank does: a"b c"d becomes
                // the single argument ab cd.
                inQuote = false;
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            inQuote = true;
            inArgument = true;
        } else if (c == u'\\' && i + 1 < line.size()) {
            // Outside quotes a backslash takes the next character literally, as written files
            // commonly expect.
            current += line[++i];
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuote)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

bool DesktopEntry::launch() const
{
    const std::optional<QStringList> arguments = launchArguments();
    if (!arguments || arguments->isEmpty())
        return false;
    return QProcess::startDetached(arguments->first(), arguments->mid(1));
}

// Splits before expanding, so a name or path with spaces put in for %c or %k stays within one
// argument and its quotes are never interpreted.
std::optional<QStringList> DesktopEntry::launchArguments() const
{
    const std::optional<QStringList> split = splitExecLine(exec);
    if (!split)
        return std::nullopt;
    // Codes that stand for files, URLs or long-gone values; without files they expand to nothing.
    static const QStringView kDropped = u"fFuUdDnNvm";
    QStringList arguments;
    for (const QString &argument : *split) {
        // A code standing alone removes its whole argument instead of leaving an empty one. Inside
        // a longer argument only the code goes: "--file=%f" becomes "--file=".
        if (argument.size() == 2 && argument[0] == u'%' && kDropped.contains(argument[1]))
            continue;
        // Alone, %i becomes two arguments, or none without an icon; inside a longer argument only
        // the icon's name is put in.
        if (argument == u"%i") {
            if (!icon.isEmpty())
                arguments << u"--icon"_s << icon;
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%') {
                expanded += argument[i];
                continue;
            }
            // A "%" at the end has no code letter, so the line is refused like one with an unknown
            // code.
            if (i + 1 >= argument.size())
                return std::nullopt;
            const QChar code = argument[++i];
            if (code == u'%')
                expanded += u'%';
            else if (code == u'c')
                expanded += name;
            else if (code == u'k')
                expanded += filePath;
            else if (code == u'i')
                expanded += icon;
            else if (!kDropped.contains(code))
                return std::nullopt;
        }
        arguments << expanded;
    }
    // Reached with nothing left when Exec is empty or only "%f", and with an empty first argument
    // when Exec starts with "". Neither names a program to start.
    if (arguments.isEmpty() || arguments.constFirst().isEmpty())
        return std::nullopt;
    return arguments;
}

QString messagesLocale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (const char *value = std::getenv(variable); value && value[0] != '\0')
            return QString::fromLocal8Bit(value);
    }
    return {};
}

QStringList currentDesktops()
{
    // "ubuntu:GNOME" gives ubuntu and GNOME. An unset variable reads as empty bytes, which split
    // into no items.
    return QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts);
}

} // namespace ombrel::platform
