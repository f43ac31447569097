/*
 * Drives the adapter against a fake logind over a real bus and watches its signals with spies. The
 * fixture puts the fake on one connection and gives the adapter another, so messages between them
 * travel through the daemon. Both sides live in the test's thread, so nothing is delivered until a
 * wait runs the event loop, and a test has to wait before it looks at a result. Spies for signals
 * are set up before the event that should raise them. The last test does without the fixture,
 * because it needs a bus that has no logind on it.
 */
#include "platform/linux/SessionEventsLogind.h"

#include "DesktopDeadline.h"
#include "FakeDesktopServices.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// A fake logind (manager and session) on a private bus; the adapter gets the same bus as its
// system bus and as its session bus.
class SessionEventsLogindTest : public ::testing::Test
{
protected:
    // The name and both objects are registered before a test body can start an adapter, so its
    // first calls already find a service that answers.
    void SetUp() override
    {
        if (test::busDaemonMissing())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(m_bus.isRunning());
        m_service = m_bus.connect(u"logind-service"_s);
        ASSERT_TRUE(m_service.isConnected());
        ASSERT_TRUE(m_service.registerService(u"org.freedesktop.login1"_s));
        ASSERT_TRUE(m_service.registerObject(
            u"/org/freedesktop/login1"_s, &m_manager, QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(
            m_service.registerObject(QString::fromLatin1(test::FakeLogindManager::kSessionPath),
                                     &m_session,
                                     QDBusConnection::ExportAllProperties));
        m_client = m_bus.connect(u"logind-client"_s);
        ASSERT_TRUE(m_client.isConnected());
    }

    // The bus stamps each message with its sender, so the same signal sent from two connections
    // differs for the receiver in that sender alone. That is why the connection is a parameter.
    void emitPrepareForSleep(QDBusConnection from, bool sleeping)
    {
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/login1"_s,
                                                         u"org.freedesktop.login1.Manager"_s,
                                                         u"PrepareForSleep"_s);
        signal << sleeping;
        from.send(signal);
    }

    // Declared first and so destroyed last: the daemon outlives the connections and the fake
    // objects below.
    test::PrivateBus m_bus;
    // QDBusConnection has no default constructor, so both members begin as unconnected
    // placeholders until SetUp assigns the real ones.
    QDBusConnection m_service{QString()};
    QDBusConnection m_client{QString()};
    test::FakeLogindManager m_manager;
    test::FakeLogindSession m_session;
};

TEST_F(SessionEventsLogindTest, HoldsSleepUntilTheCheckpointAndTakesTheLockAgainOnWake)
{
    SessionEventsLogind events(m_client, m_client, u"2"_s);
    events.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return events.holdsSleepInhibitor(); }, test::desktopDeadlineMs()));
    ASSERT_EQ(m_manager.inhibitors.size(), 1u);
    EXPECT_EQ(m_manager.inhibitors[0].request[0], u"sleep"_s);
    // A delay lock only postpones the sleep until it is released or logind's time limit runs out;
    // a block lock would refuse the sleep.
    EXPECT_EQ(m_manager.inhibitors[0].request[3], u"delay"_s);
    EXPECT_EQ(m_manager.heldInhibitors(), 1);

    // The receiver of willSleep writes its checkpoint while the lock still holds the sleep.
    QSignalSpy wake(&events, &SessionEventsLogind::didWake);
    // No count of locks can be -1, so this value means that the slot below has not run yet.
    int heldDuringCheckpoint = -1;
    // Adapter and receiver share a thread, so the slot runs directly inside the emission and sees
    // the lock count of that very moment.
    QObject::connect(&events, &SessionEventsLogind::willSleep, &events, [&] {
        heldDuringCheckpoint = m_manager.heldInhibitors();
    });
    emitPrepareForSleep(m_service, true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return heldDuringCheckpoint != -1; }, test::desktopDeadlineMs()));
    EXPECT_EQ(heldDuringCheckpoint, 1);
    // The wait checks its condition between events, so the adapter's handler has returned by now.
    // The lock can therefore be expected gone without another wait.
    EXPECT_FALSE(events.holdsSleepInhibitor());
    EXPECT_EQ(m_manager.heldInhibitors(), 0) << "sleep is still held after the checkpoint";

    emitPrepareForSleep(m_service, false);
    ASSERT_TRUE(wake.wait(test::desktopDeadlineMs()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return events.holdsSleepInhibitor(); }, test::desktopDeadlineMs()));
    // The list keeps released locks as well: two requests were made, one before the sleep and one
    // after the wake, and one of them is held.
    EXPECT_EQ(m_manager.inhibitors.size(), 2u);
    EXPECT_EQ(m_manager.heldInhibitors(), 1);
}

TEST_F(SessionEventsLogindTest, IgnoresASleepSignalFromAnyoneButLogind)
{
    SessionEventsLogind events(m_client, m_client, u"2"_s);
    QSignalSpy sleep(&events, &SessionEventsLogind::willSleep);
    events.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return events.holdsSleepInhibitor(); }, test::desktopDeadlineMs()));

    QDBusConnection intruder = m_bus.connect(u"logind-intruder"_s);
    emitPrepareForSleep(intruder, true);
    // Once the bus has answered the intruder it has passed the intruder's signal on: logind's
    // own, sent after that, reaches the adapter after it.
    ASSERT_TRUE(intruder.interface()->isServiceRegistered(u"org.freedesktop.login1"_s).value());
    QSignalSpy wake(&events, &SessionEventsLogind::didWake);
    // The wake signal serves as a marker. Signals arrive in order, so once it has been counted,
    // the intruder's earlier signal has been handled too and a sleep count of 0 means it was
    // ignored, not that it is still on its way.
    emitPrepareForSleep(m_service, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wake.count() == 1; }, test::desktopDeadlineMs()));
    EXPECT_EQ(sleep.count(), 0);
    EXPECT_TRUE(events.holdsSleepInhibitor());

    // The same message from logind's own connection does get through, which shows that the silence
    // above was due to the sender and not to a missing subscription.
    emitPrepareForSleep(m_service, true);
    EXPECT_TRUE(sleep.wait(test::desktopDeadlineMs()));
}

TEST_F(SessionEventsLogindTest, ReportsSwitchesOfTheUserSession)
{
    SessionEventsLogind events(m_client, m_client, u"2"_s);
    QSignalSpy resigned(&events, &SessionEventsLogind::sessionDidResignActive);
    QSignalSpy returned(&events, &SessionEventsLogind::sessionDidBecomeActive);
    events.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.sessionPath().isEmpty(); },
                                test::desktopDeadlineMs()));
    // The session id given to the constructor reaches the manager unchanged, in a single request.
    EXPECT_EQ(m_manager.sessionRequests, QStringList{u"2"_s});
    // The first read of Active is answered before the changes below are announced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_session.reads() > 0; }, test::desktopDeadlineMs()));

    const QString path = QString::fromLatin1(test::FakeLogindManager::kSessionPath);
    m_session.setActive(m_service, path, false, false);
    ASSERT_TRUE(resigned.wait(test::desktopDeadlineMs()));
    m_session.setActive(m_service, path, true, false);
    ASSERT_TRUE(returned.wait(test::desktopDeadlineMs()));
    // logind may only say that the value changed; the adapter then reads it.
    m_session.setActive(m_service, path, false, true);
    ASSERT_TRUE(resigned.wait(test::desktopDeadlineMs()));
    // Active went false, true, false, which makes two resignations and one return. An extra
    // report, for instance from the first read, would show up in these counts.
    EXPECT_EQ(resigned.count(), 2);
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(SessionEventsLogindTest, AsksForTheSessionOfThisProcessWithoutASessionId)
{
    SessionEventsLogind events(m_client, m_client, QString());
    events.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.sessionPath().isEmpty(); },
                                test::desktopDeadlineMs()));
    // With no session id the adapter makes its request with the process id, written in decimal.
    EXPECT_EQ(m_manager.sessionRequests, QStringList{QString::number(::getpid())});
}

TEST_F(SessionEventsLogindTest, ReportsTheScreenSaver)
{
    SessionEventsLogind events(m_client, m_client, u"2"_s);
    QSignalSpy dark(&events, &SessionEventsLogind::screensDidSleep);
    QSignalSpy back(&events, &SessionEventsLogind::screensDidWake);
    events.start();
    // The adapter's connection hears only the owner of the name: once a watcher on that
    // connection has seen the name taken, so has the connection.
    QDBusServiceWatcher watcher(
        u"org.freedesktop.ScreenSaver"_s, m_client, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    // The name is taken only after the adapter has started, so this also covers a screen saver
    // that appears later in the session.
    QDBusConnection screenSaver = m_bus.connect(u"screensaver-service"_s);
    ASSERT_TRUE(screenSaver.registerService(u"org.freedesktop.ScreenSaver"_s));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return registered.count() == 1; }, test::desktopDeadlineMs()));

    for (const bool active : {true, false}) {
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/ScreenSaver"_s,
                                                         u"org.freedesktop.ScreenSaver"_s,
                                                         u"ActiveChanged"_s);
        signal << active;
        screenSaver.send(signal);
        // Nothing runs the event loop between send and wait, so the signal cannot slip in before
        // the spy is waiting. Each state is confirmed before the next one is sent.
        ASSERT_TRUE((active ? dark : back).wait(test::desktopDeadlineMs()));
    }
    // One each after both rounds: neither state also set off the signal of the other.
    EXPECT_EQ(dark.count(), 1);
    EXPECT_EQ(back.count(), 1);
}

TEST(SessionEventsLogind, WithoutLogindNothingHappensAndNothingBreaks)
{
    if (test::busDaemonMissing())
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection client = bus.connect(u"no-logind-client"_s);
    SessionEventsLogind events(client, client, u"2"_s);
    QSignalSpy inhibitor(&events, &SessionEventsLogind::inhibitorChanged);
    events.start();
    // The signal comes even though no lock was obtained, so it marks the end of the attempt.
    // Checking before it would pass merely because no answer had come yet.
    ASSERT_TRUE(inhibitor.wait(5000));
    EXPECT_FALSE(events.holdsSleepInhibitor());

    // These connections were never opened, so there is no bus to answer and the check can follow
    // start() directly.
    SessionEventsLogind disconnected(
        QDBusConnection(u"never-connected"_s), QDBusConnection(u"never-connected"_s), QString());
    disconnected.start();
    EXPECT_FALSE(disconnected.holdsSleepInhibitor());
}

} // namespace
} // namespace ombrel::platform
