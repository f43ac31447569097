/*
 * Builds the platform object from a described environment and checks which adapters it settles on.
 * The first test runs one real X11 session against several session descriptions and expects window
 * and idle data just where the session itself is X11. The second checks that the browser socket is
 * opened when a path is given and not otherwise. Both pass unconnected D-Bus connections, so no
 * result depends on the machine's own buses.
 */
#include "platform/linux/LinuxPlatform.h"

#include "platform/IdleSource.h"
#include "platform/WindowSystem.h"
#include "platform/linux/BrowserActivityProvider.h"

#include "FakeDefaultsStore.h"
#include "TemporaryFolder.h"
#include "X11Session.h"

#include <gtest/gtest.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;
using Capability = WindowSystem::Capability;

// Describes an X11 session whose config folder lies in the test's temporary home and whose
// applications come from the fixtures. Tests take this as a base and change just the fields they
// are about; with an empty display it still says x11.
LinuxPlatform::Environment environment(const std::string &display,
                                       const test::TemporaryFolder &home)
{
    LinuxPlatform::Environment environment;
    environment.sessionType = u"x11"_s;
    environment.x11Display = display;
    environment.applicationFolders = {QStringLiteral(OMBREL_PLATFORM_FIXTURES)};
    environment.configHome = QString::fromStdString((home.path() / "config").string());
    environment.executable = u"/usr/bin/ombrel"_s;
    return environment;
}

TEST(LinuxPlatform, PicksTheX11AdaptersOnlyOnAnX11Session)
{
    // The X11 cases need a real server, so a machine without the programs skips the test instead
    // of failing it.
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    test::X11Session session;
    test::TemporaryFolder home;
    test::FakeDefaultsStore defaults;
    // No connection was made under this name, so Qt hands back a disconnected one, and the
    // platform has to come up without a bus.
    const QDBusConnection noBus(u"no-bus-for-the-platform"_s);

    // The flag x11 is the expected outcome, not an input. Three of the five cases carry the live
    // server's address, yet one of them expects X11: a reachable display is not enough when the
    // session type or the Wayland display says otherwise. The last two say x11 but have no server
    // to reach.
    struct Case
    {
        const char *what;
        QString sessionType;
        QString waylandDisplay;
        std::string display;
        bool x11;
    };
    // On Wayland the X server only sees XWayland's windows: using it would record wrong data.
    const Case cases[] = {
        {"an X11 session", u"x11"_s, {}, session.display().toStdString(), true},
        {"a Wayland session with XWayland",
         u"wayland"_s,
         u"wayland-0"_s,
         session.display().toStdString(),
         false},
        {"a Wayland display in an unnamed session",
         {},
         u"wayland-0"_s,
         session.display().toStdString(),
         false},
        {"no display at all", u"x11"_s, {}, {}, false},
        {"a display nobody serves", u"x11"_s, {}, ":4095", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment for each case, so a Wayland display set by one does not leak into
        // the next.
        auto env = environment(c.display, home);
        env.sessionType = c.sessionType;
        env.waylandDisplay = c.waylandDisplay;
        LinuxPlatform platform(env, noBus, noBus, defaults);
        const auto capabilities = platform.windows().capabilities();
        EXPECT_EQ(capabilities.testFlag(Capability::observeFrontApplication), c.x11);
        EXPECT_EQ(capabilities.testFlag(Capability::hideApplications), c.x11);
        // Without the X11 adapters the idle time is unknown, which is an empty optional and not
        // zero seconds; zero would read as a user who is active right now.
        EXPECT_EQ(platform.idle().idleSeconds(300.0).has_value(), c.x11);
        if (!c.x11) {
            EXPECT_EQ(platform.windows().frontApplication(), std::nullopt);
        }
        // Installed applications are read from the fixture folder, so they are found in every
        // case, with or without a display.
        EXPECT_NE(platform.desktopEntries().byId(u"org.example.Logo"_s), nullptr);
    }
}

TEST(LinuxPlatform, ListensForTheBrowserHostOnlyWhereItWasTold)
{
    test::TemporaryFolder home;
    test::FakeDefaultsStore defaults;
    const QDBusConnection noBus(u"no-bus-for-the-platform"_s);
    auto env = environment({}, home);
    // Two levels below the home: "runtime" is created by the test, "ombrel" is left for the
    // platform to create, which is why its permissions can be checked below.
    const std::filesystem::path socket = home.path() / "runtime" / "ombrel" / "browser.sock";
    env.browserSocketPath = QString::fromStdString(socket.string());
    // The runtime folder is the session's; only our own folder in it is made.
    std::filesystem::create_directory(home.path() / "runtime");
    {
        LinuxPlatform platform(env, noBus, noBus, defaults);
        EXPECT_TRUE(platform.browsers().listening());
        EXPECT_TRUE(std::filesystem::is_socket(socket));
        // The mask drops the set-id and sticky bits, leaving the nine permission bits to equal
        // 0700.
        EXPECT_EQ(std::filesystem::status(socket.parent_path()).permissions() &
                      std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << "the socket's folder is the user's alone";
    }
    // The first platform is gone by now, as its block has ended, so the second starts with no path
    // and no earlier listener.
    env.browserSocketPath.clear();
    LinuxPlatform platform(env, noBus, noBus, defaults);
    EXPECT_FALSE(platform.browsers().listening());
}

} // namespace
} // namespace ombrel::platform
