/*
 * Runs the notifier against a fake notification server over a private bus, each on its own
 * connection, so that real messages pass between them. Permission comes first: the notifier asks
 * the server for its information, stores a yes in the defaults, and posts only after that. Answers
 * arrive through callbacks, so the helpers run the event loop until they come or a deadline
 * passes. To show that nothing was posted, the tests make a round trip on the notifier's
 * connection and then look at what the server kept.
 */
#include "platform/linux/NotifierFreedesktop.h"

#include "DesktopDeadline.h"
#include "FakeDefaultsStore.h"
#include "FakeDesktopServices.h"
#include "PrivateBus.h"

#include <QDBusPendingCallWatcher>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel::platform {
namespace {

using namespace Qt::StringLiterals;

// A fake notification server on a private bus, and the notifier on a connection of its own.
class NotifierFreedesktopTest : public ::testing::Test
{
protected:
    // The object is exported with its scriptable slots alone, which are the methods the notifier
    // calls. Skipping or failing here keeps the test's body from running.
    void SetUp() override
    {
        if (test::busDaemonMissing())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(m_bus.isRunning());
        // Server and client have separate named connections, so the service name can be dropped
        // later without cutting off the notifier.
        m_service = m_bus.connect(u"notification-server"_s);
        ASSERT_TRUE(m_service.registerService(u"org.freedesktop.Notifications"_s));
        ASSERT_TRUE(m_service.registerObject(u"/org/freedesktop/Notifications"_s,
                                             &m_server,
                                             QDBusConnection::ExportScriptableSlots));
        m_client = m_bus.connect(u"notification-client"_s);
    }

    // Asks for permission and waits for the answer, which must not come inside the call.
    std::pair<bool, std::optional<QString>> request(NotifierFreedesktop &notifier)
    {
        // Empty until the callback runs, which tells "no answer yet" from a refusal.
        std::optional<std::pair<bool, std::optional<QString>>> answer;
        notifier.requestAuthorization([&](bool granted, std::optional<QString> error) {
            answer.emplace(granted, std::move(error));
        });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, test::desktopDeadlineMs()));
        // After a timeout the failed expectation is already recorded, and a plain refusal without
        // a reason lets the test go on to its own checks.
        return answer.value_or(std::pair{false, std::optional<QString>()});
    }

    // A call of the test's own to the server on the notifier's connection: once it is answered,
    // the server has handled everything the notifier sent before it.
    void roundTrip()
    {
        // D-Bus keeps the order of messages from one connection to one receiver, so a post sent
        // earlier has reached the server before this call does. Sending it from another connection
        // would prove nothing.
        QDBusPendingCallWatcher watcher(
            m_client.asyncCall(QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                                              u"/org/freedesktop/Notifications"_s,
                                                              u"org.freedesktop.Notifications"_s,
                                                              u"GetCapabilities"_s)));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return watcher.isFinished(); }, test::desktopDeadlineMs()));
        EXPECT_FALSE(watcher.isError());
    }

    // Waits for the stored decision in the same way as request(). On a timeout it gives denied, a
    // value no test here expects, so the caller's comparison fails too.
    Notifier::Authorization authorization(NotifierFreedesktop &notifier)
    {
        std::optional<Notifier::Authorization> answer;
        notifier.authorization([&](Notifier::Authorization value) { answer = value; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, test::desktopDeadlineMs()));
        return answer.value_or(Notifier::Authorization::denied);
    }

    // A finished focus session's notification; the tests vary just whether it has a sound.
    static NotificationRequest completion(bool sound)
    {
        return {u"session-1"_s,
                u"Focus complete"_s,
                u"Ready for short break? Start it when you're ready."_s,
                sound};
    }

    // Declared first and so destroyed last, after the connections and the server object that use
    // the bus.
    test::PrivateBus m_bus;
    // QDBusConnection has no default constructor; the empty name gives a disconnected placeholder
    // that SetUp replaces.
    QDBusConnection m_service{QString()};
    QDBusConnection m_client{QString()};
    test::FakeNotificationServer m_server;
    // Shared by the notifiers a test creates, so a second one sees what the first one stored.
    test::FakeDefaultsStore m_defaults;
};

TEST_F(NotifierFreedesktopTest, PostsNothingUntilTheUserSaidYes)
{
    NotifierFreedesktop notifier(m_client, m_defaults);
    EXPECT_EQ(authorization(notifier), Notifier::Authorization::notDetermined);
    // Undecided counts as no: the post is dropped, not held back until permission comes, or the
    // server would show it after the round trip.
    notifier.post(completion(true));
    roundTrip();
    EXPECT_TRUE(m_server.posted.empty());

    const auto [granted, error] = request(notifier);
    EXPECT_TRUE(granted);
    EXPECT_EQ(error, std::nullopt);
    // One permission request makes one call; reading the state and the dropped post added none.
    EXPECT_EQ(m_server.serverInformationCalls, 1);
    EXPECT_EQ(authorization(notifier), Notifier::Authorization::authorized);

    // The yes outlives the process.
    NotifierFreedesktop later(m_client, m_defaults);
    EXPECT_EQ(authorization(later), Notifier::Authorization::authorized);
}

TEST_F(NotifierFreedesktopTest, PostsTheTitleBodyAndSound)
{
    NotifierFreedesktop notifier(m_client, m_defaults);
    // Without a granted request the posts below would be dropped and the waits would run out.
    ASSERT_TRUE(request(notifier).first);

    notifier.post(completion(true));
    // Waiting for the first post before sending the second fixes which index holds which
    // notification.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_server.posted.size() == 1; }, test::desktopDeadlineMs()));
    notifier.post(completion(false));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_server.posted.size() == 2; }, test::desktopDeadlineMs()));

    const auto &withSound = m_server.posted[0];
    EXPECT_EQ(withSound.appName, u"Tarvel Focus"_s);
    EXPECT_EQ(withSound.summary, u"Focus complete"_s);
    EXPECT_EQ(withSound.body, u"Ready for short break? Start it when you're ready."_s);
    // The two hints exclude each other: a sound is named or suppressed, so a silent notification
    // does not fall back on the server's own sound.
    EXPECT_EQ(withSound.hints.value(u"sound-name"_s).toString(), u"complete"_s);
    EXPECT_FALSE(withSound.hints.contains(u"suppress-sound"_s));

    const auto &silent = m_server.posted[1];
    EXPECT_TRUE(silent.hints.value(u"suppress-sound"_s).toBool());
    EXPECT_FALSE(silent.hints.contains(u"sound-name"_s));
}

TEST_F(NotifierFreedesktopTest, EscapesTheBodyOnlyForServersThatReadMarkup)
{
    // This local hides the fixture's request(), hence the this-> below.
    const NotificationRequest request{u"x"_s, u"<b>Title</b>"_s, u"<i>a</i> & b"_s, false};
    // The server's "body-markup" capability decides. With it the angle brackets and the ampersand
    // become entities, so the text shows as written; without it escaping would put the entities
    // themselves on screen. The title stays as it is in both cases.
    const std::pair<QStringList, QString> cases[] = {
        {{u"body"_s}, u"<i>a</i> & b"_s},
        {{u"body"_s, u"body-markup"_s}, u"&lt;i&gt;a&lt;/i&gt; &amp; b"_s},
    };
    for (const auto &[capabilities, expectedBody] : cases) {
        SCOPED_TRACE(capabilities.join(u',').toStdString());
        // Set before the notifier exists, so whenever it asks, it gets this case's list.
        m_server.capabilities = capabilities;
        // The wait below counts from zero, so leftovers of the previous case would upset it.
        m_server.posted.clear();
        NotifierFreedesktop notifier(m_client, m_defaults);
        ASSERT_TRUE(this->request(notifier).first);
        notifier.post(request);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.posted.size() == 1; },
                                    test::desktopDeadlineMs()));
        EXPECT_EQ(m_server.posted[0].body, expectedBody);
        EXPECT_EQ(m_server.posted[0].summary, u"<b>Title</b>"_s);
    }
}

TEST_F(NotifierFreedesktopTest, WithoutAServerTheRequestFailsWithAReason)
{
    // Gives up the well-known name while the bus keeps running: the notifier is connected but
    // finds nobody to answer.
    ASSERT_TRUE(m_service.unregisterService(u"org.freedesktop.Notifications"_s));
    NotifierFreedesktop notifier(m_client, m_defaults);
    const auto [granted, error] = request(notifier);
    EXPECT_FALSE(granted);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    // A missing server is not the user's no. The state stays undecided and nothing is stored, so a
    // later request can still succeed.
    EXPECT_EQ(authorization(notifier), Notifier::Authorization::notDetermined);
    EXPECT_TRUE(m_defaults.entries.empty());

    // With no bus at all the refusal must still come through the event loop, as request() rejects
    // an answer given inside the call.
    NotifierFreedesktop noBus(QDBusConnection(u"never-connected"_s), m_defaults);
    const auto [grantedWithoutBus, errorWithoutBus] = request(noBus);
    EXPECT_FALSE(grantedWithoutBus);
    EXPECT_TRUE(errorWithoutBus.has_value());
}

TEST_F(NotifierFreedesktopTest, AYesThatCannotBeKeptIsNoYes)
{
    // The server is there and answers, so the failing store is the one thing between the user and
    // a yes.
    m_defaults.writeFailure = "The disk is full.";
    NotifierFreedesktop notifier(m_client, m_defaults);
    const auto [granted, error] = request(notifier);
    EXPECT_FALSE(granted);
    // The store's own message is passed on as the reason.
    EXPECT_EQ(error, std::optional<QString>(u"The disk is full."_s));
    // A grant held in memory despite the failed write would let this post through.
    notifier.post(completion(true));
    roundTrip();
    EXPECT_TRUE(m_server.posted.empty());
}

} // namespace
} // namespace ombrel::platform
