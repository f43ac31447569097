/*
 * These tests drive the Focus and Tracking panes against the ports that reach the system:
 * notifications and the login item. A click goes through the pane to the model and on to the port,
 * and the result is read back from the port, the model's error message and the widget. Most ports
 * are the harness's fakes, but one test puts in the real XDG login item, working in a temporary
 * folder. Notification answers are waited for with the event loop running, while login changes are
 * checked straight after the click.
 */
#include "SettingsFixture.h"
#include "TemporaryFolder.h"

#include "platform/linux/DesktopEntry.h"
#include "platform/linux/LoginItemXdg.h"
#include "views/settings/FocusPane.h"
#include "views/settings/TrackingPane.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::child;
using test::click;
using test::SettingsFixture;

TEST(FocusPane, EnablingNotificationsLetsAFinishedSessionNotify)
{
    SettingsFixture t;
    t.start(R"({"onboardingCompleted":true,"timer":{"focus":60,"shortBreak":60,"longBreak":60}})");
    FocusPane &pane = t.pane<FocusPane>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return child<QLabel>(pane, u"notificationStatus"_s)->text() == u"Not enabled"; }));

    click(child<QPushButton>(pane, u"enableNotifications"_s));
    EXPECT_EQ(t.h.notifier.authorizationRequests, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return child<QLabel>(pane, u"notificationStatus"_s)->text() == u"Enabled"; }));

    t.h.model->startFocus();
    // One second past the 60-second focus timer, so the session has ended and exactly one
    // notification is due.
    t.h.advance(61);
    ASSERT_EQ(t.h.notifier.posted.size(), 1u);
    EXPECT_EQ(t.h.notifier.posted[0].title, u"Focus complete"_s);
}

TEST(FocusPane, AFailedNotificationRequestReportsItAndRefreshesTheStatus)
{
    SettingsFixture t;
    // The port's text is appended to the model's own sentence, so the user sees both what failed
    // and why.
    t.h.notifier.requestError = u"no notification server"_s;
    t.start();
    FocusPane &pane = t.pane<FocusPane>();
    click(child<QPushButton>(pane, u"enableNotifications"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.h.model->errorMessage().has_value(); }));
    EXPECT_EQ(*t.h.model->errorMessage(),
              u"Notifications could not be enabled. no notification server"_s);
    // The failed request must not leave the pane claiming that notifications are on.
    EXPECT_EQ(child<QLabel>(pane, u"notificationStatus"_s)->text(), u"Not enabled"_s);
}

TEST(TrackingPane, LaunchAtLoginWritesAQuotedAutostartEntryAndRemovesIt)
{
    test::TemporaryFolder home;
    const QString config = QString::fromStdString((home.path() / "config").string());
    // A path a shell or a careless Exec line would split or expand.
    const QString program =
        QString::fromStdString(home.path().string()) + u"/my apps/$HOME \"tarvel\"/ombrel"_s;
    // Declared before the fixture so that it is destroyed after it: the ports keep only a pointer
    // to this object.
    platform::LoginItemXdg loginItem(config, {}, program);

    SettingsFixture t;
    // Takes the harness's ports and replaces one, so the rest stay fakes. Starting with custom
    // ports bypasses the fixture's own start, hence the preferences are set and the pane is opened
    // by hand.
    AppModelPorts ports = t.h.ports();
    ports.loginItem = &loginItem;
    t.h.setPreferences(R"({"onboardingCompleted":true})");
    t.h.start(ports);
    t.open(SettingsPane::tracking);
    TrackingPane &pane = t.pane<TrackingPane>();
    QAbstractButton *login = child<QAbstractButton>(pane, u"launchAtLogin"_s);
    EXPECT_FALSE(login->isChecked());

    click(login);
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(t.h.model->loginEnabled());
    const auto entry = platform::DesktopEntry::load(loginItem.entryPath(), u"x"_s, QString());
    ASSERT_TRUE(entry.has_value());
    // The space, dollar sign and quotes must survive writing and parsing, giving one argument
    // equal to the path, not several pieces or an expanded variable.
    EXPECT_EQ(entry->launchArguments(), QStringList{program});

    click(login);
    EXPECT_FALSE(login->isChecked());
    EXPECT_FALSE(QFile::exists(loginItem.entryPath()));
}

TEST(TrackingPane, ALoginItemThatCannotChangeKeepsTheSwitch)
{
    SettingsFixture t;
    t.h.loginItem.failure = "autostart folder is read-only";
    t.start();
    TrackingPane &pane = t.show<TrackingPane>(SettingsPane::tracking);
    click(child<QAbstractButton>(pane, u"launchAtLogin"_s));
    // The switch shows the state that was reached, not the one asked for, so it is off again after
    // the failure.
    EXPECT_FALSE(child<QAbstractButton>(pane, u"launchAtLogin"_s)->isChecked());
    ASSERT_TRUE(t.h.model->errorMessage().has_value());
    EXPECT_EQ(*t.h.model->errorMessage(),
              u"Launch at login could not be changed. autostart folder is read-only"_s);
}

} // namespace
} // namespace ombrel
