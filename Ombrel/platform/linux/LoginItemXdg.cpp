/*
 * Turns starting at login on and off through one desktop entry file in the user's autostart
 * folder. Nothing is cached, so status() reads the files again on each call and sees changes made
 * by other programs. The user's entry is looked at first, and a system-wide one counts only when
 * the user has none. Unregistering follows from that order: it deletes the user's entry, or writes
 * a masking one where a system entry would otherwise take over.
 */
#include "platform/linux/LoginItemXdg.h"

#include "Error.h"
#include "platform/linux/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ombrel::platform {

namespace {

const QString kEntryName = QStringLiteral("org.ombrel.Ombrel.desktop");

[[noreturn]] void fail(const QString &what)
{
    throw Error(what.toStdString());
}

// GNOME switches an entry off with its own key rather than Hidden; the parser of desktop
// entries does not keep it, so look for it in the main group here.
bool switchedOffByGnome(const QByteArray &bytes)
{
    // The key counts only inside the main group; the same key under another group header is passed
    // over.
    bool inMainGroup = false;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && line.startsWith("X-GNOME-Autostart-enabled")) {
            const qsizetype equals = line.indexOf('=');
            // The prefix test also lets longer key names through, so the whole name before the
            // equals sign is compared here. The first match decides, and only the exact value
            // false switches the entry off.
            if (equals > 0 && line.left(equals).trimmed() == "X-GNOME-Autostart-enabled")
                return line.mid(equals + 1).trimmed() == "false";
        }
    }
    return false;
}

// Whether the entry file at `path` starts the application: it exists, parses, and is neither
// Hidden nor switched off.
std::optional<bool> entryEnabled(const QString &path)
{
    QFile file(path);
    // No file is a different answer from a disabled one: none lets status() go on to the system
    // entry, while false, also given for a file that cannot be opened, settles the matter.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(DesktopEntry::kMaxFileBytes);
    const auto entry = DesktopEntry::parse(bytes, QString());
    return entry && !entry->hidden && !switchedOffByGnome(bytes);
}

} // namespace

LoginItemXdg::LoginItemXdg(QString configHome, QStringList systemConfigFolders, QString executable)
    : m_configHome(std::move(configHome))
    , m_systemConfigFolders(std::move(systemConfigFolders))
    , m_executable(std::move(executable))
{}

QString LoginItemXdg::entryPath() const
{
    return m_configHome + QStringLiteral("/autostart/") + kEntryName;
}

QString LoginItemXdg::systemEntryPath() const
{
    // The first folder holding the entry wins, so the order of the list is its precedence.
    for (const QString &folder : m_systemConfigFolders) {
        const QString path = folder + QStringLiteral("/autostart/") + kEntryName;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

LoginItemXdg::Status LoginItemXdg::status() const
{
    // The user's entry overrides a system-wide one of the same name.
    if (const auto own = entryEnabled(entryPath()))
        return *own ? Status::enabled : Status::notRegistered;
    const QString system = systemEntryPath();
    if (!system.isEmpty() && entryEnabled(system).value_or(false))
        return Status::enabled;
    return Status::notRegistered;
}

QString LoginItemXdg::execArgument(const QString &argument)
{
    // Inside double quotes the Exec rules escape " ` $ and \ with a backslash; "%" is the
    // field-code character anywhere. The string-value rule then doubles every backslash again.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    QString quoted;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            needsQuotes = true;
        // For /opt/a$b the dollar sign gets one backslash here and asks for quotes, and the final
        // replacement doubles that backslash. A percent sign is doubled without needing quotes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    if (needsQuotes)
        quoted = u'"' + quoted + u'"';
    // This has to come last, so that it also doubles the backslashes added above; one backslash in
    // the path ends up as four.
    return quoted.replace(u'\\', QStringLiteral("\\\\"));
}

void LoginItemXdg::registerItem()
{
    // A line break would end the Exec line early and turn the rest of the path into a line of its
    // own.
    if (m_executable.isEmpty() || m_executable.contains(u'\n') || m_executable.contains(u'\r'))
        fail(QStringLiteral("The program's path cannot be written in an autostart entry."));
    QByteArray contents = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tarvel Focus\n"
                          "Icon=org.ombrel.Ombrel\n"
                          "Exec=";
    contents += execArgument(m_executable).toUtf8();
    contents += "\nX-GNOME-Autostart-enabled=true\n";
    write(contents);
}

void LoginItemXdg::unregisterItem()
{
    if (!systemEntryPath().isEmpty()) {
        write("[Desktop Entry]\nType=Application\nName=Tarvel Focus\nHidden=true\n");
        return;
    }
    QFile file(entryPath());
    // A file that is already absent is the wanted result, not a failure.
    if (file.exists() && !file.remove())
        fail(QStringLiteral("The autostart entry %1 could not be removed (%2).")
                 .arg(entryPath(), file.errorString()));
}

void LoginItemXdg::write(const QByteArray &contents)
{
    const QString folder = m_configHome + QStringLiteral("/autostart");
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("The folder %1 could not be created.").arg(folder));
    // QSaveFile replaces the entry only at commit, so a failed write leaves the earlier entry as
    // it was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit())
        fail(QStringLiteral("The autostart entry %1 could not be written (%2).")
                 .arg(entryPath(), file.errorString()));
}

} // namespace ombrel::platform
