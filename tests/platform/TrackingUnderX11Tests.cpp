#include "model/AppModel.h"
#include "platform/linux/LinuxPlatform.h"

#include "AppModelHarness.h"
#include "AppModelOnDesktop.h"
#include "DesktopDeadline.h"
#include "FakeDesktopServices.h"
#include "PrivateBus.h"
#include "TemporaryFolder.h"
#include "X11Session.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// The real desktop adapters (window system and idle time from an X server with openbox, the
// session events and notifications on a private bus) wired into the model, with the fake clocks
// of the model's harness so the seconds are the test's to give.
TEST(TrackingUnderX11, RecordsTheApplicationsTheWindowManagerSwitchesBetween)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    if (test::busDaemonMissing())
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::X11Session session;
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::TemporaryFolder home;

    platform::LinuxPlatform::Environment environment;
    environment.sessionType = u"x11"_s;
    environment.x11Display = session.display().toStdString();
    environment.applicationFolders = {QStringLiteral(OMBREL_PLATFORM_FIXTURES)};
    environment.configHome = QString::fromStdString((home.path() / "config").string());
    environment.executable = u"/usr/bin/ombrel"_s;

    test::AppModelHarness h;
    h.historyStores.file = home.path() / "history.store";
    // A logind to put the computer to sleep at the end.
    QDBusConnection logindBus = bus.connect(u"tracking-logind"_s);
    test::FakeLogindManager logind;
    ASSERT_TRUE(logindBus.registerService(u"org.freedesktop.login1"_s));
    ASSERT_TRUE(logindBus.registerObject(
        u"/org/freedesktop/login1"_s, &logind, QDBusConnection::ExportScriptableSlots));
    QDBusConnection connection = bus.connect(u"tracking-model"_s);
    platform::LinuxPlatform desktop(environment, connection, connection, h.defaults);

    test::startOnDesktop(h, desktop);

    // Each switch goes through the window manager; the model hears of it from the adapter.
    const auto bringToFront =
        [&](const QString &program, const QStringList &arguments, const QString &wmClass) {
            session.startClient(program, arguments);
            return session.activate(session.waitForWindow(wmClass));
        };
    const auto waitForTracking = [&](const QString &name) {
        return test::waitForTrackingStatus(h, u"Tracking "_s + name, test::desktopDeadlineMs());
    };

    ASSERT_TRUE(bringToFront(u"xlogo"_s, {}, u"XLogo"_s));
    ASSERT_TRUE(waitForTracking(u"Logo Viewer"_s)) << h.model->trackingStatus().toStdString();
    h.advance(5.0);
    ASSERT_TRUE(bringToFront(u"xeyes"_s, {u"-xrm"_s, u"*input: true"_s}, u"XEyes"_s));
    ASSERT_TRUE(waitForTracking(u"Eyes"_s)) << h.model->trackingStatus().toStdString();
    h.advance(7.0);
    ASSERT_TRUE(bringToFront(u"xcalc"_s, {}, u"XCalc"_s));
    ASSERT_TRUE(waitForTracking(u"XCalc"_s)) << h.model->trackingStatus().toStdString();
    h.advance(3.0);

    // Going to sleep writes the final checkpoint, before the lock on sleep is let go.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return logind.heldInhibitors() == 1; }, test::desktopDeadlineMs()));
    QDBusMessage sleep = QDBusMessage::createSignal(
        u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s);
    sleep << true;
    logindBus.send(sleep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.model->activity().size() >= 3; },
                                test::desktopDeadlineMs()));
    EXPECT_EQ(logind.heldInhibitors(), 0);
    EXPECT_TRUE(h.model->diagnostics().unsavedActivity().empty());

    std::map<std::string, double> seconds;
    for (const ActivityInterval &interval : h.model->activity())
        seconds[interval.identity->bundleID] += interval.span.duration();
    ASSERT_EQ(seconds.size(), 3u);
    // A heartbeat's worth either way: the switch lands between two beats.
    EXPECT_NEAR(seconds["org.example.Logo"], 5.0, 1.0);
    EXPECT_NEAR(seconds["xeyes"], 7.0, 1.0);
    EXPECT_NEAR(seconds["xcalc"], 3.0, 1.0);
    for (const ActivityInterval &interval : h.model->activity()) {
        if (interval.identity->bundleID == "org.example.Logo") {
            EXPECT_EQ(interval.identity->appName, "Logo Viewer");
        }
    }
}

// On Wayland the X server sees only XWayland's windows: even with one of them in front, the
// model says tracking is unavailable and records nothing.
TEST(TrackingUnderX11, AWaylandSessionRecordsNothingRatherThanWhatXWaylandShows)
{
    if (const QString missing = test::X11Session::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    test::X11Session session;
    test::TemporaryFolder home;
    session.startClient(u"xlogo"_s);
    ASSERT_TRUE(session.activate(session.waitForWindow(u"XLogo"_s)));

    platform::LinuxPlatform::Environment environment;
    environment.sessionType = u"wayland"_s;
    environment.waylandDisplay = u"wayland-0"_s;
    environment.x11Display = session.display().toStdString();
    environment.applicationFolders = {QStringLiteral(OMBREL_PLATFORM_FIXTURES)};
    environment.configHome = QString::fromStdString((home.path() / "config").string());
    environment.executable = u"/usr/bin/ombrel"_s;

    test::AppModelHarness h;
    h.historyStores.file = home.path() / "history.store";
    const QDBusConnection noBus(u"wayland-no-bus"_s);
    platform::LinuxPlatform desktop(environment, noBus, noBus, h.defaults);
    test::startOnDesktop(h, desktop);

    h.advance(10.0);
    EXPECT_EQ(h.model->trackingStatus(), u"Tracking unavailable on this desktop"_s);
    h.model->checkpoint(true);
    EXPECT_TRUE(h.model->activity().empty());
    EXPECT_TRUE(h.model->diagnostics().unsavedActivity().empty());
}

} // namespace
} // namespace ombrel
