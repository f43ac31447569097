/*
 * Reads the text of single desktop entries and checks the resulting fields, then the decisions
 * made from them: whether to show the entry, whether its program exists and which arguments start
 * it. Parsing tests mostly go through one helper that takes text and a locale, while the
 * visibility and program tests fill in a default entry by hand, so they do not depend on the
 * parser. The argument tests use both: they parse a line, then set the file path before asking for
 * the arguments.
 */
#include "platform/linux/DesktopEntry.h"

#include "FileContents.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// A refused text is recorded as a failure and replaced by an empty entry, so the calling test goes
// on to its other cases instead of reading an empty optional.
DesktopEntry parsed(const char *text, const QString &locale = u"C"_s)
{
    std::optional<DesktopEntry> entry = DesktopEntry::parse(QByteArray(text), locale);
    EXPECT_TRUE(entry.has_value()) << text;
    return entry.value_or(DesktopEntry{});
}

// There is no plain Name[sr] here, so a Serbian locale without @latin has to end at the unmarked
// name. Icon has no es_ES form, so that locale reaches Icon[es].
constexpr const char *kLocalized = "[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Clock\n"
                                   "Name[es]=Reloj\n"
                                   "Name[es_ES]=Reloj de España\n"
                                   "Name[sr@latin]=Sat\n"
                                   "Name[sr_RS@latin]=Sat (Srbija)\n"
                                   "Icon=clock\n"
                                   "Icon[es]=reloj\n";

TEST(DesktopEntry, PicksTheBestLocalizedName)
{
    // The encoding is dropped before matching but the modifier is kept: sr_RS.UTF-8@latin finds
    // Name[sr_RS@latin]. A country without its own key falls back to the language, so es_MX takes
    // Name[es] and sr_ME@latin takes Name[sr@latin].
    struct Case
    {
        QString locale;
        QString name;
    } cases[] = {
        {u""_s, u"Clock"_s},
        {u"C"_s, u"Clock"_s},
        {u"C.UTF-8"_s, u"Clock"_s},
        {u"POSIX"_s, u"Clock"_s},
        {u"de_DE.UTF-8"_s, u"Clock"_s},
        {u"es"_s, u"Reloj"_s},
        {u"es_MX.UTF-8"_s, u"Reloj"_s},
        {u"es_ES.UTF-8"_s, u"Reloj de España"_s},
        {u"es_ES"_s, u"Reloj de España"_s},
        {u"sr_RS.UTF-8@latin"_s, u"Sat (Srbija)"_s},
        {u"sr_ME@latin"_s, u"Sat"_s},
        {u"sr_RS"_s, u"Clock"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.toStdString());
        EXPECT_EQ(parsed(kLocalized, c.locale).name, c.name);
    }
    // Only the keys that may be localized take the locale's values.
    EXPECT_EQ(parsed(kLocalized, u"es_ES"_s).icon, u"reloj"_s);
}

TEST(DesktopEntry, ReadsOnlyTheMainGroupAndSkipsBrokenLines)
{
    // A broken line is skipped without refusing the file, and the first of two equal keys wins.
    // Keys in the action group must not replace those of the main group, and a second main group
    // is ignored, which is why the icon stays empty.
    const DesktopEntry entry = parsed("# a comment\n"
                                      "\n"
                                      "[Desktop Entry]\r\n"
                                      "Type = Application\r\n"
                                      "Name=First\n"
                                      "Name=Second\n"
                                      "this line has no equals sign\n"
                                      "=no key\n"
                                      "Bad Key=space in the key\n"
                                      "Name[]=empty locale\n"
                                      "Exec=run\n"
                                      "Categories=Game;Action\\;Game;;ArcadeGame;\n"
                                      "OnlyShowIn=GNOME;KDE\n"
                                      "Comment=a\\sb\\nc\\\\d\\qe\n"
                                      "StartupWMClass=\tRunner\n"
                                      "[Desktop Action new]\n"
                                      "Name=New Window\n"
                                      "Exec=run --new\n"
                                      "[Desktop Entry]\n"
                                      "Icon=from-a-second-main-group\n");
    EXPECT_EQ(entry.type, u"Application"_s);
    EXPECT_TRUE(entry.isApplication());
    EXPECT_EQ(entry.name, u"First"_s);
    EXPECT_EQ(entry.exec, u"run"_s);
    EXPECT_EQ(entry.startupWMClass, u"Runner"_s);
    EXPECT_EQ(entry.icon, QString());
    // An escaped semicolon belongs to the item and does not end it, and the empty item between two
    // semicolons is dropped.
    EXPECT_EQ(entry.categories, (QStringList{u"Game"_s, u"Action;Game"_s, u"ArcadeGame"_s}));
    EXPECT_EQ(entry.onlyShowIn, (QStringList{u"GNOME"_s, u"KDE"_s}));
}

TEST(DesktopEntry, UndoesStringEscapes)
{
    // Unknown escapes such as \q keep their backslash. So does \; because this is a plain string;
    // only in lists does it stand for a semicolon.
    const DesktopEntry entry = parsed("[Desktop Entry]\n"
                                      "Name=a\\sb\\tc\\nd\\re\\\\f\\qg\\;h\n");
    EXPECT_EQ(entry.name, u"a b\tc\nd\re\\f\\qg\\;h"_s);
}

TEST(DesktopEntry, ReadsBooleansStrictly)
{
    // Spaces around the value are ignored, but only the lower-case word true counts: True and 1
    // read as false. A key with a locale does not set the plain one. The first case also shows
    // that a bare group header is enough to parse.
    struct Case
    {
        const char *text;
        bool noDisplay;
        bool hidden;
    } cases[] = {
        {"[Desktop Entry]\n", false, false},
        {"[Desktop Entry]\nNoDisplay=true\n", true, false},
        {"[Desktop Entry]\nHidden=true\n", false, true},
        {"[Desktop Entry]\nNoDisplay=false\nHidden=false\n", false, false},
        {"[Desktop Entry]\nNoDisplay=true \nHidden= true\n", true, true},
        {"[Desktop Entry]\nNoDisplay=True\nHidden=1\n", false, false},
        {"[Desktop Entry]\nNoDisplay[de]=true\n", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const DesktopEntry entry = parsed(c.text);
        EXPECT_EQ(entry.noDisplay, c.noDisplay);
        EXPECT_EQ(entry.hidden, c.hidden);
    }
}

TEST(DesktopEntry, RefusesFilesWithoutTheMainGroupOrTooLarge)
{
    // The last text lacks the closing bracket, so its first line is no group header.
    for (const char *text :
         {"", "Name=x\n", "[Desktop Action a]\nName=x\n", "[Desktop Entry\nName=x\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DesktopEntry::parse(QByteArray(text), u"C"_s));
    }
    // The header and name take 23 bytes, so the padding puts the text 23 bytes over the limit. The
    // padding is one long comment line, which leaves the size as the only reason to refuse it.
    QByteArray large("[Desktop Entry]\nName=x\n");
    large.append(DesktopEntry::kMaxFileBytes, '#');
    EXPECT_FALSE(DesktopEntry::parse(large, u"C"_s));

    test::TemporaryFolder folder;
    test::writeBytes(folder.path() / "large.desktop", large.toStdString());
    EXPECT_FALSE(DesktopEntry::load(
        QString::fromStdString((folder.path() / "large.desktop").string()), u"large"_s, u"C"_s));
    // A file that cannot be found gives an empty result, as a refused one does.
    EXPECT_FALSE(
        DesktopEntry::load(QString::fromStdString((folder.path() / "missing.desktop").string()),
                           u"missing"_s,
                           u"C"_s));
}

TEST(DesktopEntry, ShowsInTheCurrentDesktops)
{
    // A filled onlyShowIn needs at least one match, so it hides the entry when no current desktop
    // is known; an empty one allows all. A match in notShowIn hides the entry even if onlyShowIn
    // names the same desktop. Names are compared with case.
    struct Case
    {
        QStringList onlyShowIn;
        QStringList notShowIn;
        QStringList current;
        bool shown;
    } cases[] = {
        {{}, {}, {}, true},
        {{}, {}, {u"GNOME"_s}, true},
        {{u"KDE"_s}, {}, {u"GNOME"_s}, false},
        {{u"KDE"_s}, {}, {}, false},
        {{u"KDE"_s, u"GNOME"_s}, {}, {u"ubuntu"_s, u"GNOME"_s}, true},
        {{u"gnome"_s}, {}, {u"GNOME"_s}, false},
        {{}, {u"GNOME"_s}, {u"GNOME"_s}, false},
        {{}, {u"GNOME"_s}, {u"XFCE"_s}, true},
        {{}, {u"GNOME"_s}, {}, true},
        {{u"GNOME"_s}, {u"GNOME"_s}, {u"GNOME"_s}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.onlyShowIn.join(u';') + u" / "_s + c.notShowIn.join(u';') + u" in "_s +
                      c.current.join(u':'))
                         .toStdString());
        DesktopEntry entry;
        entry.onlyShowIn = c.onlyShowIn;
        entry.notShowIn = c.notShowIn;
        EXPECT_EQ(entry.shownIn(c.current), c.shown);
    }
}

TEST(DesktopEntry, FindsTryExecOnlyAsAnExecutableFile)
{
    test::TemporaryFolder folder;
    const auto bin = folder.path() / "bin";
    test::writeBytes(bin / "tool", "#!/bin/sh\n");
    ::chmod((bin / "tool").c_str(), 0755);
    // This file differs from "tool" in having no execute permission, so that alone must rule it
    // out.
    test::writeBytes(bin / "plain", "text\n");
    ::chmod((bin / "plain").c_str(), 0644);
    // Folders usually carry execute permission too, so the check has to ask for a regular file as
    // well.
    std::filesystem::create_directories(bin / "folder");
    const QString binPath = QString::fromStdString(bin.string());
    // The relative and empty parts come first, so the search has to get past them to reach the
    // real folder.
    const QString path = u"relative/bin::"_s + binPath + u":/nonexistent"_s;

    // An empty TryExec asks for nothing and counts as found. Otherwise only a bare name, looked up
    // in the path, or an absolute path can succeed; bin/tool and ./tool are relative and are
    // refused.
    struct Case
    {
        QString tryExec;
        bool found;
    } cases[] = {
        {QString(), true},
        {u"tool"_s, true},
        {binPath + u"/tool"_s, true},
        {u"plain"_s, false},
        {binPath + u"/plain"_s, false},
        {u"folder"_s, false},
        {u"missing"_s, false},
        {u"bin/tool"_s, false},
        {u"./tool"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tryExec.toStdString());
        DesktopEntry entry;
        entry.tryExec = c.tryExec;
        EXPECT_EQ(entry.tryExecFound(path), c.found);
    }
}

TEST(DesktopEntry, SplitsExecIntoArgumentsWithoutAShell)
{
    // Two layers of escapes are undone, the file's first and then those inside quotes: four
    // backslashes in the file become two, then one in the argument. That order also lets \s split
    // arguments like a typed space. File and URL codes expand to nothing, so %f alone vanishes but
    // --file=%f leaves --file=. Characters special to a shell pass through as ordinary text.
    struct Case
    {
        const char *execLine; // as written in the file
        // Empty means the line is refused as a whole: an open quote, an unknown code, a lone % at
        // the end, or no program left, as with %f alone.
        std::optional<QStringList> arguments;
    } cases[] = {
        {"firefox %u", QStringList{u"firefox"_s}},
        {"app %f %F %U --x", QStringList{u"app"_s, u"--x"_s}},
        {"\"/opt/My App/run\" --flag %F", QStringList{u"/opt/My App/run"_s, u"--flag"_s}},
        {"  app \t two   spaces  ", QStringList{u"app"_s, u"two"_s, u"spaces"_s}},
        {"app\\s--x", QStringList{u"app"_s, u"--x"_s}},
        {"app %i", QStringList{u"app"_s, u"--icon"_s, u"clock"_s}},
        {"app --name=%c", QStringList{u"app"_s, u"--name=Clock"_s}},
        {"app --entry %k", QStringList{u"app"_s, u"--entry"_s, u"/apps/clock.desktop"_s}},
        {"app 100%%", QStringList{u"app"_s, u"100%"_s}},
        {"app --file=%f", QStringList{u"app"_s, u"--file="_s}},
        {"app \"\"", QStringList{u"app"_s, QString()}},
        {"app \"say \\\\\"hi\\\\\"\"", QStringList{u"app"_s, u"say \"hi\""_s}},
        {"app \"a\\\\\\\\b\"", QStringList{u"app"_s, u"a\\b"_s}},
        {"app \"\\\\$HOME \\\\`x\\\\`\"", QStringList{u"app"_s, u"$HOME `x`"_s}},
        {"app ; rm -rf x && $(id) `id` >out | y",
         QStringList{u"app"_s,
                     u";"_s,
                     u"rm"_s,
                     u"-rf"_s,
                     u"x"_s,
                     u"&&"_s,
                     u"$(id)"_s,
                     u"`id`"_s,
                     u">out"_s,
                     u"|"_s,
                     u"y"_s}},
        {"app \"open", std::nullopt},
        {"app %z", std::nullopt},
        {"app 50%", std::nullopt},
        {"%f", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.execLine);
        const QByteArray file =
            QByteArray("[Desktop Entry]\nName=Clock\nIcon=clock\nExec=") + c.execLine + '\n';
        DesktopEntry entry = parsed(file.constData());
        // Parsing gets only the text, so the path that %k expands to has to be set here.
        entry.filePath = u"/apps/clock.desktop"_s;
        EXPECT_EQ(entry.launchArguments(), c.arguments);
    }
}

TEST(DesktopEntry, DropsTheIconCodeWithoutAnIcon)
{
    // Without an icon %i leaves nothing behind, neither --icon nor an empty argument.
    DesktopEntry entry = parsed("[Desktop Entry]\nExec=app %i --x\n");
    EXPECT_EQ(entry.launchArguments(), (QStringList{u"app"_s, u"--x"_s}));
}

} // namespace
} // namespace ombrel::platform
