/*
 * Checks how the facts known about a window are turned into an application's id, name and process
 * id. The first test resolves windows against desktop entries scanned from a fixture folder and
 * against a made-up process folder, so neither the installed programs nor the running processes
 * matter. The second feeds control group text straight to the parser that finds a sandboxed
 * application's id. Both walk a table and name the failing row through a trace.
 */
#include "platform/linux/AppIdentityResolver.h"

#include "platform/linux/DesktopEntryIndex.h"

#include "FileContents.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// The expected ids and names below come from these fixture entries, so editing an entry can change
// what a row must expect.
DesktopEntryIndex fixtureIndex()
{
    return DesktopEntryIndex::scan({QStringLiteral(OMBREL_PLATFORM_FIXTURES)}, QString());
}

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// One window and the application it must resolve to.
struct ResolveCase
{
    const char *what;
    // Rows fill this by position: the GTK application id, the desktop file or app id, the WM_CLASS
    // instance, the WM_CLASS class and the process id.
    WindowFacts facts;
    // Unset when the window must not be attributed to an application.
    std::optional<RunningApplication> expected;
};

// Our own process comes first, and after it evidence that names a desktop entry beats evidence
// that does not. Take the stated id org.example.Unlisted, which has no entry: with process 41 the
// flatpak scope wins and gives org.gnome.Maps, with the class XLogo the entry claiming that class
// wins and gives org.example.Logo, and with neither the id itself is kept and the class Unlisted
// supplies the name.
TEST(AppIdentityResolver, ResolvesWindowsInTheOrderOfTheirEvidence)
{
    const DesktopEntryIndex index = fixtureIndex();
    // Without the entries many rows would fall back to raw ids and classes, so a missing fixture
    // folder ends the test here with a clear reason instead of a string of mismatches.
    ASSERT_NE(index.byId(u"org.example.Logo"_s), nullptr) << "fixture entries not found";

    // Processes 41 (flatpak), 42 (snap) and 43 (an ordinary session scope) have cgroup files.
    test::TemporaryFolder proc;
    // The id stands between the "app-flatpak-" prefix and the number after the last hyphen, here
    // org.gnome.Maps.
    test::writeBytes(proc.path() / "41" / "cgroup",
                     "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                     "app-flatpak-org.gnome.Maps-12345.scope\n");
    // The two names after "snap." are joined by an underscore into the entry id firefox_firefox;
    // the long suffix with its own hyphens is dropped.
    test::writeBytes(proc.path() / "42" / "cgroup",
                     "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                     "snap.firefox.firefox-2b9c5d3f-8a1e-4c7d-9e0f-112233445566.scope\n");
    // Names a login session and no application, so process 43 has to be resolved from its
    // WM_CLASS.
    test::writeBytes(proc.path() / "43" / "cgroup",
                     "0::/user.slice/user-1000.slice/session-2.scope\n");
    // The temporary folder takes the place of /proc, where each process has a folder named by its
    // number.
    AppIdentityResolver resolver(index, text(proc.path()));
    // Matched by process id alone: the first row has the class XLogo, which would otherwise
    // resolve to Logo Viewer.
    resolver.setOwnApplication({u"org.ombrel.Ombrel"_s, u"Tarvel Focus"_s, 77});

    // Without an entry, the id is the class in lower case while the name keeps its spelling:
    // XClock gives xclock and XClock. Spaces are allowed in a class, but a control character
    // rejects it. That row splits its literal because the c of "class" is a hex digit and would
    // otherwise become part of the \x07 escape.
    const ResolveCase cases[] = {
        {"a window of our own process, whatever its class",
         {{}, {}, u"ombrel"_s, u"XLogo"_s, 77},
         RunningApplication{u"org.ombrel.Ombrel"_s, u"Tarvel Focus"_s, 77}},
        {"GTK application id names its entry",
         {u"org.gnome.Maps"_s, {}, u"maps"_s, u"Maps"_s, 7},
         RunningApplication{u"org.gnome.Maps"_s, u"Maps"_s, 7}},
        {"GTK application id wins over a WM_CLASS with an entry",
         {u"org.gnome.Maps"_s, {}, u"xlogo"_s, u"XLogo"_s, 0},
         RunningApplication{u"org.gnome.Maps"_s, u"Maps"_s, 0}},
        {"GTK application id without an entry is named by the class",
         {u"org.example.Unlisted"_s, {}, u"unlisted"_s, u"Unlisted"_s, 0},
         RunningApplication{u"org.example.Unlisted"_s, u"Unlisted"_s, 0}},
        {"GTK application id without an entry or a class is named by itself",
         {u"org.example.Bare"_s, {}, {}, {}, 0},
         RunningApplication{u"org.example.Bare"_s, u"org.example.Bare"_s, 0}},
        {"a stated id without an entry, claimed by an entry's StartupWMClass",
         {{}, u"org.freedesktop.weston.wayland-terminal"_s, {}, {}, 0},
         RunningApplication{u"org.example.WestonTerm"_s, u"Weston Terminal"_s, 0}},
        {"a GTK id without an entry gives way to the Shell's app id that names one",
         {u"org.gtk.WidgetFactory"_s,
          u"gtk3-widget-factory.desktop"_s,
          {},
          u"Gtk3-widget-factory"_s,
          9},
         RunningApplication{u"gtk3-widget-factory"_s, u"Widget Factory"_s, 9}},
        {"a GTK id without an entry gives way to the sandbox id that names one",
         {u"org.example.Unlisted"_s, {}, u"maps"_s, u"Maps-Window"_s, 41},
         RunningApplication{u"org.gnome.Maps"_s, u"Maps"_s, 41}},
        {"a stated id without an entry gives way to a WM_CLASS claimed by an entry",
         {{}, u"org.example.Unlisted"_s, u"xlogo"_s, u"XLogo"_s, 0},
         RunningApplication{u"org.example.Logo"_s, u"Logo Viewer"_s, 0}},
        {"a stated id that names an entry keeps it over a StartupWMClass claim",
         {u"org.gnome.Maps"_s, u"org.freedesktop.weston.wayland-terminal"_s, {}, {}, 0},
         RunningApplication{u"org.gnome.Maps"_s, u"Maps"_s, 0}},
        {"KDE desktop file id",
         {{}, u"org.kde.konsole"_s, {}, {}, 0},
         RunningApplication{u"org.kde.konsole"_s, u"Konsole"_s, 0}},
        {"KDE desktop file given as a path, in another case",
         {{}, u"/usr/share/applications/ORG.KDE.KONSOLE.desktop"_s, {}, {}, 0},
         RunningApplication{u"org.kde.konsole"_s, u"Konsole"_s, 0}},
        {"flatpak scope of the window's process",
         {{}, {}, u"maps"_s, u"Maps-Window"_s, 41},
         RunningApplication{u"org.gnome.Maps"_s, u"Maps"_s, 41}},
        {"snap scope of the window's process",
         {{}, {}, u"Navigator"_s, u"Firefox"_s, 42},
         RunningApplication{u"firefox_firefox"_s, u"Firefox"_s, 42}},
        {"an ordinary session scope says nothing",
         {{}, {}, u"xeyes"_s, u"XEyes"_s, 43},
         RunningApplication{u"xeyes"_s, u"Eyes"_s, 43}},
        {"a process without a cgroup file says nothing",
         {{}, {}, u"xeyes"_s, u"XEyes"_s, 99},
         RunningApplication{u"xeyes"_s, u"Eyes"_s, 99}},
        {"WM_CLASS class against StartupWMClass",
         {{}, {}, u"xlogo"_s, u"XLogo"_s, 0},
         RunningApplication{u"org.example.Logo"_s, u"Logo Viewer"_s, 0}},
        {"StartupWMClass ignoring case, matched by the instance",
         {{}, {}, u"TERM-MAIN"_s, u"Term"_s, 0},
         RunningApplication{u"org.example.Terminal"_s, u"Terminal Window"_s, 0}},
        {"WM_CLASS against the entry ids ignoring case",
         {{}, {}, u"eyes"_s, u"XEyes"_s, 0},
         RunningApplication{u"xeyes"_s, u"Eyes"_s, 0}},
        {"an entry without a name is named by its id",
         {{}, {}, u"nameless"_s, u"Nameless"_s, 0},
         RunningApplication{u"nameless"_s, u"nameless"_s, 0}},
        {"no entry: the lower-cased class, named by the class",
         {{}, {}, u"xclock"_s, u"XClock"_s, 5},
         RunningApplication{u"xclock"_s, u"XClock"_s, 5}},
        {"no class: the instance",
         {{}, {}, u"Scratch"_s, {}, 0},
         RunningApplication{u"scratch"_s, u"Scratch"_s, 0}},
        {"ids that could not name a desktop file are passed over",
         {u"evil\nid"_s, u"../.."_s, u"xlogo"_s, u"XLogo"_s, 0},
         RunningApplication{u"org.example.Logo"_s, u"Logo Viewer"_s, 0}},
        {"a class with spaces still names the application",
         {{}, {}, {}, u"Two Words"_s, 0},
         RunningApplication{u"two words"_s, u"Two Words"_s, 0}},
        {"a class with control characters is not recorded",
         {{},
          {},
          {},
          u"bad\x07"
          u"class"_s,
          0},
         std::nullopt},
        {"a window that names nothing", {{}, {}, {}, {}, 0}, std::nullopt},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto resolved = resolver.resolve(c.facts);
        // Ends the whole test on a mismatch, because the lines below dereference both values.
        ASSERT_EQ(resolved.has_value(), c.expected.has_value());
        if (!resolved)
            continue;
        // Compared as std::string, which gtest prints as readable text when the values differ.
        EXPECT_EQ(resolved->id.toStdString(), c.expected->id.toStdString());
        EXPECT_EQ(resolved->name.toStdString(), c.expected->name.toStdString());
        EXPECT_EQ(resolved->pid, c.expected->pid);
    }
}

// Works on the text alone, without an index or a process folder, so an id is returned whether or
// not an entry exists for it.
TEST(AppIdentityResolver, FindsTheSandboxAppIdInAControlGroup)
{
    // Only flatpak and snap scopes give an id; an app-gnome scope, a login session, malformed text
    // and empty text give none. Systemd writes a hyphen inside a name as \x2d, so "dash\x2dname-9"
    // must lose its number and be unescaped to dash-name. The snap row turns snap.vlc.vlc and its
    // suffix into vlc_vlc.
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-flatpak-org.gnome.Maps-2086.scope\n",
         u"org.gnome.Maps"_s},
        // cgroup v1 lists one line per hierarchy; the scope is in the named one.
        {"12:pids:/user.slice\n1:name=systemd:/user.slice/user-1000.slice/user@1000.service/"
         "app.slice/app-flatpak-com.example.App-77.scope\n0::/user.slice\n",
         u"com.example.App"_s},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-flatpak-com.example.dash\\x2dname-9.scope\n",
         u"com.example.dash-name"_s},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "snap.vlc.vlc-0f4e7a1c-5b2d-4e8f-9a6b-3c2d1e0f9a8b.scope\n",
         u"vlc_vlc"_s},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-gnome-org.gnome.Terminal-3344.scope\n",
         std::nullopt},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", std::nullopt},
        {"not a cgroup file at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[cgroup, expected] : cases) {
        SCOPED_TRACE(cgroup);
        const auto id = AppIdentityResolver::sandboxAppId(QString::fromUtf8(cgroup));
        EXPECT_EQ(id, expected);
    }
}

} // namespace
} // namespace ombrel::platform
