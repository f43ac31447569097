#include "model/AppModel.h"
#include "platform/linux/GnomeShellExtension.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/WindowSystemGnomeShell.h"
#include "services/AppBlocker.h"

#include "AppModelHarness.h"
#include "AppModelOnDesktop.h"
#include "DesktopDeadline.h"
#include "GnomeSession.h"
#include "PrivateBus.h"
#include "TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;
using platform::GnomeShellExtension;
using platform::WindowSystem;
using platform::WindowSystemGnomeShell;

const QString kUuid = QString::fromLatin1(GnomeShellExtension::kUuid);

TEST(GnomeShellExtension, EnabledListGainsOurUuidOnce)
{
    struct Case
    {
        const char *printed;
        QString expected; // with ours added; empty: left alone
        bool listsOurs;
    };
    const Case cases[] = {
        {"@as []", u"['"_s + kUuid + u"']"_s, false},
        {"['a@example.org']\n", u"['a@example.org', '"_s + kUuid + u"']"_s, false},
        {"['a@x', 'it\\'s@y']", u"['a@x', 'it\\'s@y', '"_s + kUuid + u"']"_s, false},
        {"['a@x', 'ombrel-bridge@ombrel.org']", {}, true},
        {"['a@x', 'xombrel-bridge@ombrel.org']",
         u"['a@x', 'xombrel-bridge@ombrel.org', '"_s + kUuid + u"']"_s,
         false},
        {"not a list", {}, false},
        {"['unclosed]", {}, false},
        {"['a'] , 'b']", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printed);
        const QString printed = QString::fromUtf8(c.printed);
        EXPECT_EQ(GnomeShellExtension::enabledWithOurs(printed), c.expected);
        EXPECT_EQ(GnomeShellExtension::isEnabledIn(printed), c.listsOurs);
    }
}

// Each Shell form is the same core in the wrapper that Shell version loads.
TEST(GnomeShellExtension, EachShellGetsTheFormItLoads)
{
    const QString legacy = GnomeShellExtension::script(43);
    const QString module = GnomeShellExtension::script(45);
    EXPECT_TRUE(legacy.contains(u"imports.gi"_s));
    EXPECT_TRUE(legacy.contains(u"function init()"_s));
    EXPECT_FALSE(legacy.contains(u"import "_s + u"Gio from"_s));
    EXPECT_TRUE(module.contains(u"export default class"_s));
    EXPECT_FALSE(module.contains(u"imports.gi"_s));
    for (const QString &script : {legacy, module})
        EXPECT_TRUE(script.contains(u"function ombrelBridge(shell)"_s));
    EXPECT_EQ(GnomeShellExtension::script(44), legacy);
    EXPECT_EQ(GnomeShellExtension::script(46), module);
    EXPECT_TRUE(GnomeShellExtension::metadata(43).contains(u"\"43\""_s));
    EXPECT_TRUE(GnomeShellExtension::metadata(46).contains(u"\"46\""_s));
}

// The Shell as the extension's setup asks it: its version, and what it knows of an extension
// (nothing of one it did not find when it started). No reply at all when `version` is empty.
class FakeShell : public QDBusVirtualObject
{
public:
    QString version;
    QVariantMap known;
    bool hasExtensionsInterface = true;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const auto answer = [&](const QList<QVariant> &arguments) {
            connection.send(message.createReply(arguments));
            return true;
        };
        if (message.interface() == u"org.freedesktop.DBus.Properties"_s &&
            message.member() == u"Get"_s && !version.isEmpty() &&
            message.arguments() == QList<QVariant>{u"org.gnome.Shell"_s, u"ShellVersion"_s})
            return answer({QVariant::fromValue(QDBusVariant(version))});
        if (message.interface() == u"org.gnome.Shell.Extensions"_s &&
            message.member() == u"GetExtensionInfo"_s && hasExtensionsInterface &&
            message.arguments() == QList<QVariant>{kUuid})
            return answer({known});
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, u"no"_s));
        return true;
    }
};

// Settings and extensions of this test's own: the Shell and gsettings read the same key file.
class GnomeShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = test::GnomeSession::missingProgram(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not available";
        test::GnomeSession::useKeyFileSettings();
        dataHome = QString::fromStdString((folder.path() / "data").string());
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder.path() / "config").string()));
    }

    [[nodiscard]] static QString enabledExtensions()
    {
        QProcess gsettings;
        gsettings.start(u"gsettings"_s, {u"get"_s, u"org.gnome.shell"_s, u"enabled-extensions"_s});
        gsettings.waitForFinished(5000);
        return QString::fromUtf8(gsettings.readAllStandardOutput());
    }

    void startModel()
    {
        platform::LinuxPlatform::Environment environment;
        environment.sessionType = u"wayland"_s;
        environment.waylandDisplay = u"wayland-test"_s;
        environment.dataHome = dataHome;
        environment.applicationFolders = {QStringLiteral(OMBREL_PLATFORM_FIXTURES)};
        environment.configHome = QString::fromStdString((folder.path() / "app-config").string());
        environment.executable = QCoreApplication::applicationFilePath();
        h.historyStores.file = folder.path() / "history.store";
        desktop = std::make_unique<platform::LinuxPlatform>(environment,
                                                            QDBusConnection(u"no-system-bus"_s),
                                                            QDBusConnection::sessionBus(),
                                                            h.defaults);
        test::startOnDesktop(h, *desktop);
    }

    bool waitForStatus(const QString &status)
    {
        return test::waitForTrackingStatus(h, status, test::desktopDeadlineMs());
    }

    // Installs and enables the extension, so that the Shell started next loads it.
    void enableExtension()
    {
        ASSERT_TRUE(
            GnomeShellExtension::install(dataHome, 43, QCoreApplication::applicationFilePath()));
        ASSERT_EQ(test::GnomeSession::run(u"gsettings"_s,
                                          {u"set"_s,
                                           u"org.gnome.shell"_s,
                                           u"enabled-extensions"_s,
                                           u"['"_s + kUuid + u"']"_s}),
                  0);
    }

    // The model's window system once the extension answers; null when it never does.
    WindowSystemGnomeShell *answeringWindows()
    {
        auto *windows = dynamic_cast<WindowSystemGnomeShell *>(&desktop->windows());
        if (windows == nullptr ||
            !QTest::qWaitFor(
                [&] { return windows->capabilities() != WindowSystem::Capabilities(); },
                test::desktopDeadlineMs()))
            return nullptr;
        return windows;
    }

    // Whether the Shell lists a window of `id`, waiting until it does.
    bool waitForListed(WindowSystemGnomeShell &windows, const QString &id)
    {
        return QTest::qWaitFor(
            [&] {
                for (const auto &w : windows.windows()) {
                    if (w.application && w.application->id == id)
                        return true;
                }
                return false;
            },
            test::desktopDeadlineMs());
    }

    test::TemporaryFolder folder;
    QString dataHome;
    test::AppModelHarness h;
    std::unique_ptr<platform::LinuxPlatform> desktop;
};

// The first start on GNOME writes the extension and enables it; the running Shell cannot load
// it, so the status asks for one new session instead of saying tracking is unavailable.
TEST_F(GnomeShellTest, FirstRunInstallsTheExtensionAndAsksForOneLogOut)
{
    test::GnomeSession session;
    startModel();
    ASSERT_TRUE(waitForStatus(u"Log out and back in once to start tracking"_s))
        << h.model->trackingStatus().toStdString();
    EXPECT_TRUE(
        GnomeShellExtension::isInstalled(dataHome, 43, QCoreApplication::applicationFilePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return enabledExtensions().contains(kUuid); },
                                test::desktopDeadlineMs()));
    h.model->checkpoint(true);
    EXPECT_TRUE(h.model->activity().empty());

    // Started again before the user has logged out, the app still asks for it: this Shell knows
    // only the extensions it found when it started.
    platform::LinuxPlatform::Environment environment;
    environment.sessionType = u"wayland"_s;
    environment.waylandDisplay = u"wayland-test"_s;
    environment.dataHome = dataHome;
    environment.configHome = QString::fromStdString((folder.path() / "app-config").string());
    environment.executable = QCoreApplication::applicationFilePath();
    const platform::LinuxPlatform again(environment,
                                        QDBusConnection(u"no-system-bus"_s),
                                        QDBusConnection::sessionBus(),
                                        h.defaults);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return again.windows().setupNote() == u"Log out and back in once to start tracking"_s;
        },
        test::desktopDeadlineMs()));
    EXPECT_EQ(again.windows().capabilities(), WindowSystem::Capabilities());
}

// Whether a start asks for a log-out: after it wrote the extension, and when it finds ours
// installed and enabled but unknown to the running Shell (written after the Shell started). Never
// where a log-out would not start it, nor when the Shell does not say its version.
TEST_F(GnomeShellTest, ALogOutIsAskedForOnlyWhereANewSessionStartsTheExtension)
{
    struct Case
    {
        const char *name;
        QString version;  // the running Shell's; empty: it does not answer
        int installedFor; // 0: not installed
        bool enabled;
        bool shellKnowsIt; // read by the Shell at its start, in a state other than running
        bool hasExtensionsInterface;
        bool logOut;
        int formAfter; // the form installed afterwards, 0: none
    };
    const Case cases[] = {
        {"first start", u"43.9"_s, 0, false, false, true, true, 43},
        {"installed after the Shell started", u"43.9"_s, 43, true, false, true, true, 43},
        {"installed, not enabled", u"43.9"_s, 43, false, false, true, false, 43},
        {"read by the Shell and failed", u"43.9"_s, 43, true, true, true, false, 43},
        {"the Shell cannot say", u"43.9"_s, 43, true, false, false, false, 43},
        {"installed for an older Shell", u"45.2"_s, 43, true, true, true, true, 45},
        {"a Shell the form does not name", u"47.1"_s, 0, false, false, true, false, 47},
        {"the Shell does not answer", QString(), 0, false, false, true, false, 0},
    };
    const QString executable = QCoreApplication::applicationFilePath();
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = dataHome + u"/case"_s + QString::number(index++);
        if (c.installedFor != 0) {
            ASSERT_TRUE(GnomeShellExtension::install(home, c.installedFor, executable));
        }
        ASSERT_EQ(
            test::GnomeSession::run(u"gsettings"_s,
                                    {u"set"_s,
                                     u"org.gnome.shell"_s,
                                     u"enabled-extensions"_s,
                                     c.enabled ? u"['a@x', '"_s + kUuid + u"']"_s : u"['a@x']"_s}),
            0);
        test::PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        QDBusConnection shellConnection = bus.connect(u"shell"_s);
        FakeShell shell;
        shell.version = c.version;
        shell.hasExtensionsInterface = c.hasExtensionsInterface;
        if (c.shellKnowsIt)
            shell.known = {{u"uuid"_s, kUuid}, {u"state"_s, 3.0}};
        ASSERT_TRUE(shellConnection.registerVirtualObject(u"/org/gnome/Shell"_s, &shell));
        ASSERT_TRUE(shellConnection.registerService(u"org.gnome.Shell"_s));

        QObject owner;
        std::optional<bool> logOut;
        GnomeShellExtension::prepare(
            bus.connect(u"app"_s), home, executable, &owner, [&](bool needs) { logOut = needs; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return logOut.has_value(); }, test::desktopDeadlineMs()));
        EXPECT_EQ(*logOut, c.logOut);
        if (c.formAfter != 0) {
            EXPECT_TRUE(GnomeShellExtension::isInstalled(home, c.formAfter, executable));
        } else {
            EXPECT_FALSE(QFile::exists(GnomeShellExtension::folder(home)));
        }
    }
}

// With the extension loaded at the Shell's start: the focused client is tracked by its
// desktop-entry id, hiding minimises the client, idle time is read, and a program other than
// ours is refused by the extension.
TEST_F(GnomeShellTest, RecordsTheClientsSwitchedBetweenAndMinimisesAHiddenOne)
{
    ASSERT_TRUE(
        GnomeShellExtension::install(dataHome, 43, QCoreApplication::applicationFilePath()));
    ASSERT_EQ(
        test::GnomeSession::run(
            u"gsettings"_s,
            {u"set"_s, u"org.gnome.shell"_s, u"enabled-extensions"_s, u"['"_s + kUuid + u"']"_s}),
        0);
    test::GnomeSession session;
    startModel();
    auto *windows = dynamic_cast<WindowSystemGnomeShell *>(&desktop->windows());
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return windows->capabilities() != WindowSystem::Capabilities(); },
                        test::desktopDeadlineMs()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->idle().idleSeconds(300.0).has_value(); },
                                test::desktopDeadlineMs()));
    EXPECT_LT(*desktop->idle().idleSeconds(300.0), 300.0);

    const auto listedApp = [&](const QString &id) {
        return QTest::qWaitFor(
            [&] {
                for (const auto &w : windows->windows()) {
                    if (w.application && w.application->id == id)
                        return true;
                }
                return false;
            },
            test::desktopDeadlineMs());
    };
    // A headless Shell has no input to give new windows the focus, so the test gives it.
    session.startClient(u"org.example.Logo"_s, u"Logo"_s);
    ASSERT_TRUE(listedApp(u"org.example.Logo"_s));
    windows->activate(u"org.example.Logo"_s);
    ASSERT_TRUE(waitForStatus(u"Tracking Logo Viewer"_s))
        << h.model->trackingStatus().toStdString();
    h.advance(5.0);
    const qint64 terminal = session.startClient(u"org.example.Terminal"_s, u"Terminal"_s);
    ASSERT_TRUE(listedApp(u"org.example.Terminal"_s));
    windows->activate(u"org.example.Terminal"_s);
    ASSERT_TRUE(waitForStatus(u"Tracking Terminal Window"_s))
        << h.model->trackingStatus().toStdString();
    EXPECT_EQ(windows->frontApplication()->pid, terminal);
    h.advance(7.0);
    windows->activate(u"org.example.Logo"_s);
    ASSERT_TRUE(waitForStatus(u"Tracking Logo Viewer"_s))
        << h.model->trackingStatus().toStdString();
    h.advance(3.0);

    const auto minimized = [&](const QString &id) {
        for (const auto &w : windows->windows()) {
            if (w.application && w.application->id == id)
                return w.minimized;
        }
        return false;
    };
    windows->hide(u"org.example.Terminal"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return minimized(u"org.example.Terminal"_s); },
                                test::desktopDeadlineMs()));
    EXPECT_FALSE(minimized(u"org.example.Logo"_s));

    // Another program of the same user is refused.
    EXPECT_NE(test::GnomeSession::run(u"dbus-send"_s,
                                      {u"--session"_s,
                                       u"--print-reply"_s,
                                       u"--dest=org.gnome.Shell"_s,
                                       QString::fromLatin1(WindowSystemGnomeShell::kObjectPath),
                                       u"org.ombrel.ShellBridge1.ListWindows"_s}),
              0);

    h.model->checkpoint(true);
    std::map<std::string, double> seconds;
    for (const ActivityInterval &interval : h.model->activity())
        seconds[interval.identity->bundleID] += interval.span.duration();
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_NEAR(seconds["org.example.Logo"], 8.0, 2.0);
    EXPECT_NEAR(seconds["org.example.Terminal"], 7.0, 1.0);
}

// A client whose Wayland id names no desktop entry, while an entry claims that id as its
// StartupWMClass, is that entry's application: listed under the entry, it is paused.
TEST_F(GnomeShellTest, AClientKnownOnlyByItsEntrysWindowClassIsPaused)
{
    enableExtension();
    test::GnomeSession session;
    startModel();
    WindowSystemGnomeShell *windows = answeringWindows();
    ASSERT_NE(windows, nullptr);
    AppBlocker blocker(*windows, h.scheduler, nullptr);
    blocker.start(*h.model);
    ASSERT_TRUE(h.model->updatePreferences([](Preferences &p) {
        p.blocking.enabled = true;
        p.blocking.apps = {{"org.example.WestonTerm", "Weston Terminal"}};
    }));
    session.startClient(u"org.freedesktop.weston.wayland-terminal"_s, u"Terminal"_s);
    ASSERT_TRUE(waitForListed(*windows, u"org.example.WestonTerm"_s));
    // A headless Shell has no input to give new windows the focus, so the test gives it.
    windows->activate(u"org.example.WestonTerm"_s);
    ASSERT_TRUE(waitForStatus(u"Tracking Weston Terminal"_s))
        << h.model->trackingStatus().toStdString();

    h.model->startFocus();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto &w : windows->windows()) {
                if (w.application && w.application->id == u"org.example.WestonTerm"_s)
                    return w.minimized;
            }
            return false;
        },
        test::desktopDeadlineMs()));
}

// A window of ours (the pause panel) is made the focused one over the client in front, found
// by its process and title, also when the Shell lists it only after the request.
TEST_F(GnomeShellTest, ThePausePanelIsMadeTheFocusedWindow)
{
    enableExtension();
    test::GnomeSession session;
    startModel();
    WindowSystemGnomeShell *windows = answeringWindows();
    ASSERT_NE(windows, nullptr);
    const qint64 logo = session.startClient(u"org.example.Logo"_s, u"Logo"_s);
    ASSERT_TRUE(waitForListed(*windows, u"org.example.Logo"_s));
    windows->activate(u"org.example.Logo"_s);
    const auto frontPid = [&] {
        const auto front = windows->frontApplication();
        return front ? front->pid : 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontPid() == logo; }, test::desktopDeadlineMs()));

    const QString title = u"Tarvel Focus pause"_s;
    const qint64 panel = session.startClient(u"org.ombrel.Ombrel"_s, title);
    windows->activateWindowOf(panel, title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontPid() == panel; }, test::desktopDeadlineMs()))
        << "the panel never became the focused window";
}

} // namespace
} // namespace ombrel
