#include "model/AppModel.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/IdleTimeExtIdleNotify.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/WindowSystemKWin.h"
#include "services/AppBlocker.h"

#include "AppModelHarness.h"
#include "AppModelOnDesktop.h"
#include "DesktopDeadline.h"
#include "KWinSession.h"
#include "TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;
using platform::WindowSystem;
using platform::WindowSystemKWin;

const QString kBridgePath = QString::fromLatin1(WindowSystemKWin::kObjectPath);
const QString kBridgeInterface = u"org.ombrel.KWinBridge1"_s;

// KWin's scripting object as the bridge uses it: scripts are loaded, started and unloaded by
// name, and the calls are kept for the test to read.
class FakeScripting : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")

public:
    QStringList loaded;           // "name=path"
    QStringList unloaded;         // names
    QMap<QString, QString> texts; // what each script said when it was loaded
    int starts = 0;

public Q_SLOTS:
    Q_SCRIPTABLE int loadScript(const QString &path, const QString &name)
    {
        loaded.append(name + u'=' + path);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            texts.insert(name, QString::fromUtf8(file.readAll()));
        return static_cast<int>(loaded.size()) - 1;
    }
    Q_SCRIPTABLE void start() { ++starts; }
    Q_SCRIPTABLE bool unloadScript(const QString &name)
    {
        unloaded.append(name);
        return true;
    }
};

// A connection of its own on the test's session bus, named for the test.
QDBusConnection peer(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// One window of a report as the script sends it.
QJsonObject window(const QString &key, const QString &desktop, qint64 pid, bool minimized = false)
{
    return QJsonObject{{u"key"_s, key},
                       {u"desktop"_s, desktop},
                       {u"cls"_s, desktop},
                       {u"res"_s, desktop},
                       {u"caption"_s, u"a document"_s},
                       {u"pid"_s, static_cast<double>(pid)},
                       {u"minimized"_s, minimized}};
}

void report(QDBusConnection &from, const QString &active, const QJsonArray &windows)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QDBusConnection::sessionBus().baseService(), kBridgePath, kBridgeInterface, u"Report"_s);
    call << QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"active"_s, active}, {u"windows"_s, windows}})
            .toJson(QJsonDocument::Compact));
    // Waiting for the answer keeps the order of the test's calls.
    from.call(call, QDBus::BlockWithGui, 5000);
}

void done(QDBusConnection &from, const QString &script)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QDBusConnection::sessionBus().baseService(), kBridgePath, kBridgeInterface, u"Done"_s);
    call << script;
    from.call(call, QDBus::BlockWithGui, 5000);
}

struct FakeKWin
{
    QDBusConnection connection;
    FakeScripting scripting;

    explicit FakeKWin(const QString &name)
        : connection(peer(name))
    {
        connection.registerObject(
            u"/Scripting"_s, &scripting, QDBusConnection::ExportScriptableSlots);
        connection.registerService(QString::fromLatin1(WindowSystemKWin::kService));
    }
    ~FakeKWin() { QDBusConnection::disconnectFromBus(connection.name()); }
};

platform::DesktopEntryIndex fixtureEntries()
{
    return platform::DesktopEntryIndex::scan({QStringLiteral(OMBREL_PLATFORM_FIXTURES)}, {});
}

// Anyone on the session bus can call the bridge; only the owner of KWin's name is believed,
// also after KWin has been restarted under another connection.
TEST(KWinBridge, BelievesOnlyTheConnectionThatOwnsKWin)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    test::TemporaryFolder folder;
    const platform::DesktopEntryIndex entries = fixtureEntries();
    const platform::AppIdentityResolver resolver(entries);
    auto kwin = std::make_unique<FakeKWin>(u"fake-kwin"_s);
    QDBusConnection intruder = peer(u"intruder"_s);
    const QString scripts = QString::fromStdString((folder.path() / "scripts").string());

    auto bridge =
        std::make_unique<WindowSystemKWin>(QDBusConnection::sessionBus(), resolver, scripts);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return kwin->scripting.starts == 1; }, test::desktopDeadlineMs()));
    ASSERT_EQ(kwin->scripting.loaded.size(), 1);
    const QString observer = kwin->scripting.loaded.front().section(u'=', 0, 0);
    EXPECT_TRUE(kwin->scripting.unloaded.contains(observer)); // a stale copy goes first
    EXPECT_TRUE(kwin->scripting.texts.value(observer).contains(
        u'"' + QDBusConnection::sessionBus().baseService() + u'"'));
    EXPECT_EQ(QFile::permissions(scripts) & 0x0077, QFileDevice::Permissions());
    int activations = 0;
    QObject::connect(bridge.get(), &WindowSystem::applicationActivated, [&] { ++activations; });

    const QJsonArray windows{window(u"{a}"_s, u"org.example.Logo"_s, 4001),
                             window(u"{b}"_s, u"org.example.Terminal"_s, 4002)};
    report(intruder, u"{a}"_s, windows);
    EXPECT_EQ(bridge->capabilities(), WindowSystem::Capabilities());
    EXPECT_FALSE(bridge->frontApplication());
    EXPECT_EQ(activations, 0);

    report(kwin->connection, u"{a}"_s, windows);
    EXPECT_EQ(bridge->capabilities(),
              WindowSystem::Capability::observeFrontApplication |
                  WindowSystem::Capability::hideApplications |
                  WindowSystem::Capability::activateOwnWindows);
    ASSERT_TRUE(bridge->frontApplication());
    EXPECT_EQ(bridge->frontApplication()->id, u"org.example.Logo"_s);
    EXPECT_EQ(bridge->frontApplication()->name, u"Logo Viewer"_s);
    EXPECT_EQ(bridge->frontApplication()->pid, 4001);
    EXPECT_EQ(bridge->runningApplications().size(), 2u);
    EXPECT_EQ(activations, 1);

    report(intruder, u"{b}"_s, windows);
    EXPECT_EQ(bridge->frontApplication()->id, u"org.example.Logo"_s);

    // A command is a script of its own, holding the windows of that application only; it is
    // unloaded when KWin says it is done, not when someone else does.
    bridge->hide(u"org.example.Terminal"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return kwin->scripting.starts == 2; }, test::desktopDeadlineMs()));
    const QString command = kwin->scripting.loaded.back().section(u'=', 0, 0);
    const QString commandPath = kwin->scripting.loaded.back().section(u'=', 1);
    EXPECT_TRUE(kwin->scripting.texts.value(command).contains(u"[\"{b}\"]"_s));
    EXPECT_FALSE(kwin->scripting.texts.value(command).contains(u"{a}"_s));
    done(intruder, command);
    EXPECT_FALSE(kwin->scripting.unloaded.contains(command));
    done(kwin->connection, command);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin->scripting.unloaded.contains(command); },
                                test::desktopDeadlineMs()));
    EXPECT_FALSE(QFile::exists(commandPath));

    // KWin restarts: what the old one said is forgotten, the script is loaded into the new one,
    // and the old connection is no longer believed.
    QDBusConnection old = peer(u"old-kwin"_s);
    kwin.reset();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !bridge->frontApplication(); }, test::desktopDeadlineMs()));
    EXPECT_EQ(bridge->capabilities(), WindowSystem::Capabilities());
    kwin = std::make_unique<FakeKWin>(u"new-kwin"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return kwin->scripting.starts == 1; }, test::desktopDeadlineMs()));
    report(intruder, u"{b}"_s, windows);
    EXPECT_FALSE(bridge->frontApplication());
    report(kwin->connection, u"{b}"_s, windows);
    ASSERT_TRUE(bridge->frontApplication());
    EXPECT_EQ(bridge->frontApplication()->id, u"org.example.Terminal"_s);

    // Quitting unloads the script.
    bridge.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin->scripting.unloaded.contains(observer); },
                                test::desktopDeadlineMs()));
    QDBusConnection::disconnectFromBus(old.name());
    QDBusConnection::disconnectFromBus(intruder.name());
}

// Window keys and names come from programs that can set them to anything: in the script they
// are JSON literals that read back as the same text, and no line ends inside one.
TEST(KWinBridge, ScriptValuesAreLiteralsThatReadBackUnchanged)
{
    const QStringList keys = {u"\"});workspace.activeClient=null;//"_s,
                              u"back\\slash"_s,
                              u"line\nbreak"_s,
                              u"separator\u2028here\u2029"_s,
                              u"</script>\u0000"_s};
    const QString script = WindowSystemKWin::commandScript(
        u":1.7\"+x+\""_s, u"org.ombrel.Ombrel.command1"_s, u"minimize"_s, keys);
    const QStringList lines = script.split(u'\n');
    const auto valueOf = [&](const QString &name) {
        const QString prefix = u"var "_s + name + u" = "_s;
        for (const QString &line : lines) {
            if (line.startsWith(prefix) && line.endsWith(u"[0];"_s)) {
                const QString json = line.mid(prefix.size()).chopped(4);
                return QJsonDocument::fromJson(json.toUtf8()).array().at(0);
            }
        }
        return QJsonValue();
    };
    EXPECT_EQ(valueOf(u"ombrelKeys"_s).toArray(), QJsonArray::fromStringList(keys));
    EXPECT_EQ(valueOf(u"ombrelService"_s).toString(), u":1.7\"+x+\""_s);
    EXPECT_EQ(valueOf(u"ombrelAction"_s).toString(), u"minimize"_s);
    EXPECT_FALSE(script.contains(QChar(0x2028)));
    EXPECT_FALSE(script.contains(QChar(0x2029)));
}

// The real adapters of a KWin session wired into the model, as in the X11 tracking test.
struct KWinDesktop
{
    test::KWinSession session;
    test::TemporaryFolder home;
    test::AppModelHarness h;
    std::unique_ptr<platform::LinuxPlatform> desktop;

    explicit KWinDesktop(const QString &display)
    {
        platform::LinuxPlatform::Environment environment;
        environment.sessionType = u"wayland"_s;
        environment.waylandDisplay = display.isEmpty() ? session.display() : display;
        environment.runtimeFolder = session.runtimeFolder();
        environment.applicationFolders = {QStringLiteral(OMBREL_PLATFORM_FIXTURES)};
        environment.configHome = QString::fromStdString((home.path() / "config").string());
        environment.executable = u"/usr/bin/ombrel"_s;
        h.historyStores.file = home.path() / "history.store";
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
};

TEST(KWinWayland, RecordsTheClientsSwitchedBetweenAndMinimisesAHiddenOne)
{
    if (const QString missing = test::KWinSession::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not available";
    KWinDesktop d({});
    auto *windows = dynamic_cast<WindowSystemKWin *>(&d.desktop->windows());
    ASSERT_NE(windows, nullptr);
    const std::optional<double> idle = d.desktop->idle().idleSeconds(300.0);
    ASSERT_TRUE(idle.has_value());
    EXPECT_LT(*idle, 300.0);

    d.session.startClient(u"org.example.Logo"_s, u"Logo"_s);
    ASSERT_TRUE(d.waitForStatus(u"Tracking Logo Viewer"_s))
        << d.h.model->trackingStatus().toStdString();
    d.h.advance(5.0);
    const qint64 terminal = d.session.startClient(u"org.example.Terminal"_s, u"Terminal"_s);
    ASSERT_TRUE(d.waitForStatus(u"Tracking Terminal Window"_s))
        << d.h.model->trackingStatus().toStdString();
    ASSERT_TRUE(windows->frontApplication());
    EXPECT_EQ(windows->frontApplication()->pid, terminal);
    d.h.advance(7.0);
    windows->activate(u"org.example.Logo"_s);
    ASSERT_TRUE(d.waitForStatus(u"Tracking Logo Viewer"_s))
        << d.h.model->trackingStatus().toStdString();
    d.h.advance(3.0);

    // Hiding minimises the application's window and leaves the other alone.
    windows->hide(u"org.example.Terminal"_s);
    const auto minimized = [&](const QString &id) {
        for (const WindowSystemKWin::Window &w : windows->windows()) {
            if (w.application && w.application->id == id)
                return w.minimized;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return minimized(u"org.example.Terminal"_s); },
                                test::desktopDeadlineMs()));
    EXPECT_FALSE(minimized(u"org.example.Logo"_s));
    windows->unhide(u"org.example.Terminal"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !minimized(u"org.example.Terminal"_s); },
                                test::desktopDeadlineMs()));

    d.h.model->checkpoint(true);
    std::map<std::string, double> seconds;
    for (const ActivityInterval &interval : d.h.model->activity())
        seconds[interval.identity->bundleID] += interval.span.duration();
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_NEAR(seconds["org.example.Logo"], 8.0, 2.0);
    EXPECT_NEAR(seconds["org.example.Terminal"], 7.0, 1.0);
}

// The blocker on KWin, without a pause panel: a focus session minimises the listed client and
// leaves the other alone, and minimises it again when it is brought back to the front.
TEST(KWinWayland, TheBlockerMinimisesTheListedClient)
{
    if (const QString missing = test::KWinSession::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not available";
    KWinDesktop d({});
    auto *windows = dynamic_cast<WindowSystemKWin *>(&d.desktop->windows());
    ASSERT_NE(windows, nullptr);
    AppBlocker blocker(*windows, d.h.scheduler, nullptr);
    blocker.start(*d.h.model);
    ASSERT_TRUE(d.h.model->updatePreferences([](Preferences &p) {
        p.blocking.enabled = true;
        p.blocking.apps = {{"org.example.Logo", "Logo Viewer"}};
    }));

    const auto minimized = [&](const QString &id) -> std::optional<bool> {
        for (const WindowSystemKWin::Window &w : windows->windows()) {
            if (w.application && w.application->id == id)
                return w.minimized;
        }
        return std::nullopt;
    };
    d.session.startClient(u"org.example.Logo"_s, u"Logo"_s);
    ASSERT_TRUE(d.waitForStatus(u"Tracking Logo Viewer"_s))
        << d.h.model->trackingStatus().toStdString();
    d.session.startClient(u"org.example.Terminal"_s, u"Terminal"_s);
    ASSERT_TRUE(d.waitForStatus(u"Tracking Terminal Window"_s))
        << d.h.model->trackingStatus().toStdString();
    ASSERT_TRUE(minimized(u"org.example.Logo"_s) == false);

    d.h.model->startFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return minimized(u"org.example.Logo"_s) == true; },
                                test::desktopDeadlineMs()));
    EXPECT_TRUE(minimized(u"org.example.Terminal"_s) == false);

    // Past the settling time, the user brings the client back: KWin's report of it in front
    // has it minimised again.
    d.h.advance(2.0);
    bool seenInFront = false;
    const QObject watching;
    QObject::connect(windows, &WindowSystemKWin::reported, &watching, [&] {
        const auto front = windows->frontApplication();
        seenInFront = seenInFront || (front && front->id == u"org.example.Logo"_s);
    });
    windows->unhide(u"org.example.Logo"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return seenInFront && minimized(u"org.example.Logo"_s) == true; },
                        test::desktopDeadlineMs()));
    EXPECT_TRUE(minimized(u"org.example.Terminal"_s) == false);
    EXPECT_EQ(d.h.model->timer().phase(), TimerPhase::running);
}

// A client whose Wayland id names no desktop entry, while an entry claims that id as its
// StartupWMClass, is that entry's application: listed under the entry, it is paused.
TEST(KWinWayland, AClientKnownOnlyByItsEntrysWindowClassIsPaused)
{
    if (const QString missing = test::KWinSession::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not available";
    KWinDesktop d({});
    auto *windows = dynamic_cast<WindowSystemKWin *>(&d.desktop->windows());
    ASSERT_NE(windows, nullptr);
    AppBlocker blocker(*windows, d.h.scheduler, nullptr);
    blocker.start(*d.h.model);
    ASSERT_TRUE(d.h.model->updatePreferences([](Preferences &p) {
        p.blocking.enabled = true;
        p.blocking.apps = {{"org.example.WestonTerm", "Weston Terminal"}};
    }));
    d.session.startClient(u"org.freedesktop.weston.wayland-terminal"_s, u"Terminal"_s);
    ASSERT_TRUE(d.waitForStatus(u"Tracking Weston Terminal"_s))
        << d.h.model->trackingStatus().toStdString();

    d.h.model->startFocus();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const WindowSystemKWin::Window &w : windows->windows()) {
                if (w.application && w.application->id == u"org.example.WestonTerm"_s)
                    return w.minimized;
            }
            return false;
        },
        test::desktopDeadlineMs()));
}

// A window of ours (the pause panel) is made the active one over the client in front, past
// KWin's focus-stealing prevention, found by its process and title.
TEST(KWinWayland, ThePausePanelIsMadeTheActiveWindow)
{
    if (const QString missing = test::KWinSession::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not available";
    KWinDesktop d({});
    auto *windows = dynamic_cast<WindowSystemKWin *>(&d.desktop->windows());
    ASSERT_NE(windows, nullptr);
    const QString title = u"Tarvel Focus pause"_s;
    const qint64 panel = d.session.startClient(u"org.ombrel.Ombrel"_s, title);
    const qint64 logo = d.session.startClient(u"org.example.Logo"_s, u"Logo"_s);
    const auto frontPid = [&] {
        const auto front = windows->frontApplication();
        return front ? front->pid : 0;
    };
    // The clients map their windows in their own time; one that maps late takes the focus
    // from whatever was activated before it, so both are on screen before either is activated.
    const auto reported = [&](qint64 pid) {
        const auto running = windows->runningApplications();
        return std::any_of(
            running.begin(), running.end(), [&](const auto &app) { return app.pid == pid; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported(panel) && reported(logo); },
                                test::desktopDeadlineMs()));
    // KWin reads each command's script on a thread of its own, so two commands given together
    // may run in either order: the panel is activated only once the logo's command has run (its
    // script is removed then), or the logo, in front already, could take the focus back.
    const auto commandsRunning = [&] {
        return !QDir(d.session.runtimeFolder() + u"/ombrel"_s)
                    .entryList({u"*.command*.js"_s}, QDir::Files)
                    .isEmpty();
    };
    windows->activate(u"org.example.Logo"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontPid() == logo && !commandsRunning(); },
                                test::desktopDeadlineMs()));

    windows->activateWindowOf(panel, title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontPid() == panel; }, test::desktopDeadlineMs()))
        << "the panel never became the active window";
}

// KWin only says "idle for at least T" when T has passed with no input; the headless session
// has no input devices, so it says so after the threshold, and a new threshold counts afresh.
TEST(KWinWayland, IdleTimeReachesTheThresholdItWasAskedFor)
{
    if (const QString missing = test::KWinSession::missingProgram(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not available";
    test::KWinSession session;
    auto idle = platform::IdleTimeExtIdleNotify::connect(session.display());
    ASSERT_NE(idle, nullptr);
    EXPECT_LT(idle->idleSeconds(1.0).value_or(99.0), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle->idleSeconds(1.0).value_or(0.0) >= 1.0; },
                                test::desktopDeadlineMs()));
    EXPECT_LT(idle->idleSeconds(1.0).value_or(0.0), 5.0);
    EXPECT_LT(idle->idleSeconds(60.0).value_or(99.0), 60.0);
}

// A Wayland compositor that is neither KWin nor one we have an adapter for: nothing is
// observed, the model says tracking is unavailable, and no time is recorded.
TEST(OtherWayland, TrackingIsUnavailableAndNothingIsRecorded)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString::fromLatin1(WindowSystemKWin::kService)));
    test::TemporaryFolder home;
    platform::LinuxPlatform::Environment environment;
    environment.sessionType = u"wayland"_s;
    environment.waylandDisplay = u"wayland-other"_s;
    environment.runtimeFolder = QString::fromStdString(home.path().string());
    environment.applicationFolders = {QStringLiteral(OMBREL_PLATFORM_FIXTURES)};
    environment.configHome = QString::fromStdString((home.path() / "config").string());
    environment.executable = u"/usr/bin/ombrel"_s;
    test::AppModelHarness h;
    h.historyStores.file = home.path() / "history.store";
    platform::LinuxPlatform desktop(environment,
                                    QDBusConnection(u"no-system-bus"_s),
                                    QDBusConnection::sessionBus(),
                                    h.defaults);
    EXPECT_EQ(desktop.windows().capabilities(), WindowSystem::Capabilities());
    EXPECT_FALSE(desktop.idle().idleSeconds(60.0).has_value());

    test::startOnDesktop(h, desktop);
    h.advance(10.0);
    EXPECT_EQ(h.model->trackingStatus(), u"Tracking unavailable on this desktop"_s);
    h.model->checkpoint(true);
    EXPECT_TRUE(h.model->activity().empty());
    EXPECT_TRUE(h.model->diagnostics().unsavedActivity().empty());
}

} // namespace
} // namespace ombrel

#include "WindowSystemKWinTests.moc"
