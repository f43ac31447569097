#include "AccountSession.h"
#include "Error.h"
#include "FakeClocks.h"
#include "FakeDefaultsStore.h"
#include "FakeHttpTransportFactory.h"
#include "SyncTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using test::kVectorInstallation;
using test::kVectorKey;
using Kind = AccountError::Kind;

constexpr const char *kServer = "https://sync.example.org";
constexpr Date kNow = 794134800.0; // 2026-03-02 09:00 UTC
const std::string kOther(64, 'b');

QString messageOf(Kind kind)
{
    return QString::fromUtf8(AccountError::message(kind).data(),
                             static_cast<qsizetype>(AccountError::message(kind).size()));
}

DeviceMetrics hourAt(Date start)
{
    return DeviceMetrics({TimeSpan(start, start + 3600)}, {TimeSpan(start, start + 1800)});
}

class AccountSessionTest : public ::testing::Test
{
protected:
    test::FakeDefaultsStore defaults;
    test::FakeWallClock clock;
    test::FakeHttpTransportFactory transports;
    test::FakeHttpTransport &server = *transports.fake;
    AccountSession session{defaults, clock, &transports};

    AccountSessionTest() { clock.value = kNow; }

    void finish()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !session.busy(); }));
    }

    [[nodiscard]] std::optional<std::string> storedInstallation() const
    {
        return defaults.get(test::FakeDefaultsStore::kDomain,
                            std::string(AccountSession::kInstallationKey));
    }

    void signIn()
    {
        server.answer(200);
        ASSERT_TRUE(
            session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
        finish();
        ASSERT_TRUE(session.hasAccount());
    }

    // The device list the server answers next: this device's snapshot under its own name.
    void answerList(const std::vector<std::pair<std::string, DeviceMetrics>> &devices)
    {
        server.answer(200, test::deviceListBody(kVectorKey, devices));
    }
};

TEST_F(AccountSessionTest, ARequestWhileBusyIsDroppedAndLeavesTheRunningOneAlone)
{
    server.answer(401);
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), true));
    EXPECT_TRUE(session.busy());

    EXPECT_FALSE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    finish();
    EXPECT_EQ(session.message(), messageOf(Kind::denied));
    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, "POST");

    // Started while the failed sign-in's message shows: it clears it, and the requests made
    // while it runs neither clear nor replace what it reports.
    server.answer(500);
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    EXPECT_EQ(session.message(), std::nullopt);
    EXPECT_FALSE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    finish();
    EXPECT_EQ(session.message(), messageOf(Kind::rejected));
    EXPECT_EQ(server.requests.size(), 2u);
    EXPECT_FALSE(session.hasAccount());
}

TEST_F(AccountSessionTest, OnlyASuccessfulSignInWritesTheInstallationAndLaterOnesKeepIt)
{
    server.answer(401);
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    finish();
    EXPECT_FALSE(session.hasAccount());
    EXPECT_EQ(defaults.writes, 0);
    EXPECT_EQ(storedInstallation(), std::nullopt);

    signIn();
    EXPECT_EQ(defaults.writes, 1);
    const std::optional<std::string> first = storedInstallation();
    ASSERT_TRUE(first);
    const Json stored = json::parse(*first);
    ASSERT_TRUE(stored.is_string());
    const std::optional<Uuid> id = Uuid::parse(stored.get<std::string>());
    ASSERT_TRUE(id);
    EXPECT_EQ(stored.get<std::string>(), id->toString()) << "upper case";
    // The account key goes nowhere near the store.
    EXPECT_EQ(first->find(kVectorKey), std::string::npos);
    const std::string device = session.account()->device();

    session.signOut();
    EXPECT_EQ(storedInstallation(), first) << "signing out keeps the identifier";
    signIn();
    EXPECT_EQ(storedInstallation(), first);
    EXPECT_EQ(session.account()->device(), device);
}

TEST_F(AccountSessionTest, AStoredValueThatIsNoUuidIsReplacedAndAValidOneIsUsed)
{
    const struct
    {
        const char *stored;
        bool kept;
    } cases[] = {
        {"\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"", true},
        {"\"e621e1f8-c36c-495a-93fc-0c247a3e6e5f\"", true},
        {"\"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}\"", false},
        {"\"not-a-uuid\"", false},
        {"E621E1F8-C36C-495A-93FC", false},
        {"42", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        defaults.put(test::FakeDefaultsStore::kDomain,
                     std::string(AccountSession::kInstallationKey),
                     c.stored);
        signIn();
        const DeviceAccount vector(kServer, kVectorKey, test::uuid(kVectorInstallation), nullptr);
        EXPECT_EQ(session.account()->device() == vector.device(), c.kept);
        const std::optional<std::string> now = storedInstallation();
        ASSERT_TRUE(now);
        ASSERT_TRUE(json::parse(*now).is_string());
        EXPECT_TRUE(Uuid::parse(json::parse(*now).get<std::string>()));
        if (c.kept) {
            EXPECT_EQ(*now, std::string("\"") + kVectorInstallation + "\"");
        }
        session.signOut();
    }
}

TEST_F(AccountSessionTest, StoreFailuresAreReportedAndAnUnreadableEntryIsLeftInPlace)
{
    defaults.readFailure = "The settings file couldn\u2019t be read.";
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    finish();
    EXPECT_EQ(session.message(), QStringLiteral("The settings file couldn\u2019t be read."));
    EXPECT_FALSE(session.hasAccount());
    EXPECT_TRUE(server.requests.empty());

    // A write that fails does not keep the user out, but does not pass silently either.
    defaults.readFailure.reset();
    defaults.writeFailure = "The settings folder is not writable.";
    server.answer(200);
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    finish();
    EXPECT_TRUE(session.hasAccount());
    EXPECT_EQ(session.message(), QStringLiteral("The settings folder is not writable."));
}

TEST_F(AccountSessionTest, AddressAndKeyAreCheckedBeforeAnythingIsSent)
{
    const struct
    {
        const char *address;
        const char *key;
        Kind kind;
    } cases[] = {
        {"http://sync.example.org", kVectorKey, Kind::address},
        {"http://localhost:8787", kVectorKey, Kind::address},
        {kServer, "not a key", Kind::key},
        {kServer, "", Kind::key},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.key);
        ASSERT_TRUE(session.connect(QString::fromUtf8(c.address), QString::fromUtf8(c.key), false));
        finish();
        EXPECT_EQ(session.message(), messageOf(c.kind));
        EXPECT_FALSE(session.hasAccount());
    }
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(defaults.writes, 0);
}

TEST_F(AccountSessionTest, TotalsComeOnlyFromARefreshAndAFailedOneKeepsTheLastList)
{
    signIn();
    EXPECT_TRUE(session.snapshots().empty());
    EXPECT_EQ(session.refreshed(), std::nullopt);
    const std::string device = session.account()->device();

    answerList({{device, hourAt(kNow - 7200)}});
    ASSERT_TRUE(session.refresh(*session.account()));
    finish();
    ASSERT_EQ(session.snapshots().size(), 1u);
    EXPECT_EQ(session.refreshed(), kNow);
    EXPECT_EQ(server.requests.back().method, "GET");

    clock.value = kNow + 60;
    server.fail(platform::HttpReply::Outcome::transportFailure);
    ASSERT_TRUE(session.refresh(*session.account()));
    finish();
    EXPECT_EQ(session.message(), messageOf(Kind::unavailable));
    ASSERT_EQ(session.snapshots().size(), 1u);
    EXPECT_EQ(session.snapshots()[0], hourAt(kNow - 7200));
    EXPECT_EQ(session.refreshed(), kNow);

    clock.value = kNow + 120;
    answerList({{device, hourAt(kNow - 3600)}, {kOther, hourAt(kNow - 3600)}});
    ASSERT_TRUE(session.refresh(*session.account()));
    finish();
    EXPECT_EQ(session.message(), std::nullopt);
    EXPECT_EQ(session.snapshots().size(), 2u);
    EXPECT_EQ(session.refreshed(), kNow + 120);
}

TEST_F(AccountSessionTest, UploadSendsTheLastSevenDaysThenRefreshes)
{
    signIn();
    const std::size_t before = server.requests.size();

    // The source's failure ends the upload before anything is sent.
    ASSERT_TRUE(session.upload(*session.account(), [](const DateInterval &) -> DeviceMetrics {
        throw Error("The file couldn\u2019t be opened.");
    }));
    finish();
    EXPECT_EQ(session.message(), QStringLiteral("The file couldn\u2019t be opened."));
    EXPECT_EQ(server.requests.size(), before);

    std::optional<DateInterval> asked;
    server.answer(204);
    answerList({{session.account()->device(), hourAt(kNow - 3600)}});
    ASSERT_TRUE(session.upload(*session.account(), [&](const DateInterval &range) {
        asked = range;
        return hourAt(kNow - 3600);
    }));
    finish();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->start, kNow - 604800.0);
    EXPECT_EQ(asked->end, kNow);
    ASSERT_EQ(server.requests.size(), before + 2);
    EXPECT_EQ(server.requests[before].method, "PUT");
    EXPECT_EQ(server.requests[before + 1].method, "GET");
    EXPECT_EQ(session.snapshots().size(), 1u);
    EXPECT_EQ(session.refreshed(), kNow);

    // A refresh that fails after the upload keeps the list read before.
    clock.value = kNow + 30;
    server.answer(204);
    server.answer(502);
    ASSERT_TRUE(
        session.upload(*session.account(), [&](const DateInterval &) { return hourAt(kNow); }));
    finish();
    EXPECT_EQ(server.requests[server.requests.size() - 2].method, "PUT");
    EXPECT_EQ(session.message(), messageOf(Kind::rejected));
    EXPECT_EQ(session.snapshots()[0], hourAt(kNow - 3600));
    EXPECT_EQ(session.refreshed(), kNow);
}

TEST_F(AccountSessionTest, RemovingThisDeviceStaysSignedInAndDeletingSignsOut)
{
    signIn();
    answerList({{session.account()->device(), hourAt(kNow - 3600)}, {kOther, hourAt(kNow)}});
    ASSERT_TRUE(session.refresh(*session.account()));
    finish();

    server.answer(204);
    answerList({{kOther, hourAt(kNow)}});
    ASSERT_TRUE(session.removeDevice(*session.account()));
    finish();
    EXPECT_EQ(server.requests[server.requests.size() - 2].method, "DELETE");
    EXPECT_NE(server.requests[server.requests.size() - 2].url.find("/v1/devices/" +
                                                                   session.account()->device()),
              std::string::npos);
    EXPECT_TRUE(session.hasAccount());
    EXPECT_EQ(session.snapshots(), std::vector<DeviceMetrics>{hourAt(kNow)});

    server.answer(401);
    ASSERT_TRUE(session.deleteAccount(*session.account()));
    finish();
    EXPECT_TRUE(session.hasAccount()) << "a refused deletion leaves the account signed in";
    EXPECT_EQ(session.message(), messageOf(Kind::denied));

    server.answer(204);
    ASSERT_TRUE(session.deleteAccount(*session.account()));
    finish();
    EXPECT_EQ(server.requests.back().method, "DELETE");
    EXPECT_NE(server.requests.back().url.find("/v1/account"), std::string::npos);
    EXPECT_FALSE(session.hasAccount());
    EXPECT_TRUE(session.snapshots().empty());
    EXPECT_EQ(session.refreshed(), std::nullopt);
    EXPECT_EQ(session.message(), std::nullopt);
}

TEST_F(AccountSessionTest, SignOutForgetsTheAccountTheTotalsAndTheMessage)
{
    signIn();
    answerList({{session.account()->device(), hourAt(kNow)}});
    ASSERT_TRUE(session.refresh(*session.account()));
    finish();
    server.answer(500);
    ASSERT_TRUE(session.refresh(*session.account()));
    finish();
    ASSERT_TRUE(session.message());
    const std::size_t sent = server.requests.size();

    session.signOut();
    EXPECT_FALSE(session.hasAccount());
    EXPECT_TRUE(session.snapshots().empty());
    EXPECT_EQ(session.refreshed(), std::nullopt);
    EXPECT_EQ(session.message(), std::nullopt);
    EXPECT_EQ(server.requests.size(), sent) << "signing out sends nothing";
}

TEST(AccountSessionThreads, ExchangesRunOffTheGuiThreadAndAnswersArriveOnIt)
{
    // Records the thread of each send.
    class Recording final : public platform::HttpTransportFactory
    {
    public:
        mutable std::vector<Qt::HANDLE> threads;
        [[nodiscard]] std::unique_ptr<platform::HttpTransport> make() const override
        {
            threads.push_back(QThread::currentThreadId());
            return m_inner.make();
        }

    private:
        test::FakeHttpTransportFactory m_inner;
    };
    test::FakeDefaultsStore defaults;
    test::FakeWallClock clock;
    Recording transports;
    AccountSession session(defaults, clock, &transports);
    Qt::HANDLE answeredOn = nullptr;
    QObject::connect(&session, &AccountSession::busyChanged, &session, [&] {
        answeredOn = QThread::currentThreadId();
    });
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.busy(); }));
    ASSERT_EQ(transports.threads.size(), 1u);
    EXPECT_NE(transports.threads[0], QThread::currentThreadId());
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
    EXPECT_TRUE(session.hasAccount());
}

TEST(AccountSessionThreads, WithoutANetworkEveryOperationFailsAsUnreachable)
{
    test::FakeDefaultsStore defaults;
    test::FakeWallClock clock;
    AccountSession session(defaults, clock, nullptr);
    ASSERT_TRUE(session.connect(QString::fromUtf8(kServer), QString::fromUtf8(kVectorKey), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.busy(); }));
    EXPECT_EQ(session.message(), messageOf(Kind::unavailable));
}

} // namespace
} // namespace ombrel
