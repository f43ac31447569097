#include "BrowserBridgeSupport.h"
#include "TemporaryFolder.h"
#include "services/BrowserActivityProvider.h"

#include <gtest/gtest.h>

#include <QLocalSocket>

#include <optional>
#include <string>

#include <unistd.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

using bridge::RelayedReport;
using bridge::TabReport;
using platform::BrowserResult;

const QString kChromium = QStringLiteral("org.chromium.Chromium");
const QString kFirefox = QStringLiteral("org.mozilla.firefox");
const QString kConnected = QStringLiteral("Connected");
const QString kDenied = QStringLiteral("Permission denied — app time only");
const QString kUnavailable = QStringLiteral("Unavailable — app time only");
const QString kNoWebsite = QStringLiteral("No trackable website — app time only");

class BrowserActivityProviderTest : public ::testing::Test
{
protected:
    BrowserActivityProvider::Options options(uid_t peer = ::geteuid()) const
    {
        return {socketPath, peer, std::chrono::milliseconds(400)};
    }

    test::TemporaryFolder folder;
    // A folder of its own that the provider makes, as it does in the runtime folder.
    QString socketPath =
        QString::fromStdString((folder.path() / "ombrel" / "browser.sock").string());
};

TEST_F(BrowserActivityProviderTest, EachOutcomeHasItsStatus)
{
    struct Case
    {
        const char *name;
        std::optional<RelayedReport> report; // none: no host connects
        BrowserResult expected;
    };
    const Case cases[] = {
        {"no host connected", std::nullopt, {std::nullopt, kUnavailable, false}},
        {"a focused web page",
         RelayedReport{kChromium, {true, u"https"_s, u"Docs.Example.ORG"_s, false}},
         {"docs.example.org", kConnected, false}},
        {"the host normalised",
         RelayedReport{kChromium, {true, u"http"_s, u"www.example.org"_s, false}},
         {"example.org", kConnected, false}},
        {"a private window or a page that is no website",
         RelayedReport{kChromium, {true, {}, {}, false}},
         {std::nullopt, kNoWebsite, false}},
        {"the extension may not read the tab",
         RelayedReport{kChromium, {true, {}, {}, true}},
         {std::nullopt, kDenied, true}},
        {"no focused window after the wait",
         RelayedReport{kChromium, {false, {}, {}, false}},
         {std::nullopt, kNoWebsite, false}},
        {"only another browser heard from",
         RelayedReport{kFirefox, {true, u"https"_s, u"example.org"_s, false}},
         {std::nullopt, kUnavailable, false}},
        {"a browser named by a distribution id, not ours",
         RelayedReport{u"chromium"_s, {true, u"https"_s, u"example.org"_s, false}},
         {std::nullopt, kUnavailable, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BrowserActivityProvider provider(options());
        ASSERT_TRUE(provider.listening());
        std::optional<test::FakeHost> host;
        if (c.report) {
            host.emplace(socketPath);
            host->report(*c.report);
        }
        const BrowserResult result = test::ask(provider, kChromium);
        EXPECT_EQ(result.domain, c.expected.domain);
        EXPECT_EQ(result.status, c.expected.status);
        EXPECT_EQ(result.denied, c.expected.denied);
    }
}

TEST_F(BrowserActivityProviderTest, AQuestionWaitsForTheFocusedWindowAndTakesTheNewestReport)
{
    BrowserActivityProvider provider({socketPath, ::geteuid(), std::chrono::milliseconds(3000)});
    test::FakeHost profileA(socketPath);
    profileA.report({kChromium, {false, {}, {}, false}});
    test::settle(std::chrono::milliseconds(100));

    // The window comes to the front a moment after the question was asked.
    auto answer = std::make_shared<std::optional<BrowserResult>>();
    provider.fetch(kChromium, [answer](BrowserResult result) { *answer = std::move(result); });
    test::settle(std::chrono::milliseconds(200));
    profileA.report({kChromium, {true, u"https"_s, u"alpha.example"_s, false}});
    QDeadlineTimer deadline(std::chrono::seconds(2));
    while (!*answer && !deadline.hasExpired())
        test::settle(std::chrono::milliseconds(20));
    ASSERT_TRUE(*answer) << "answered as soon as the report came, before the wait ran out";
    EXPECT_EQ((*answer)->domain, "alpha.example");

    // A second profile's window takes the focus; the first profile's late word about its old
    // window does not win over it.
    test::FakeHost profileB(socketPath);
    profileB.report({kChromium, {true, u"https"_s, u"beta.example"_s, false}});
    test::settle(std::chrono::milliseconds(100));
    EXPECT_EQ(test::ask(provider, kChromium).domain, "beta.example");
    profileA.report({kChromium, {false, {}, {}, false}});
    test::settle(std::chrono::milliseconds(100));
    EXPECT_EQ(test::ask(provider, kChromium).domain, "beta.example");

    // The host going away takes its reports with it.
    profileB.socket().disconnectFromServer();
    test::settle(std::chrono::milliseconds(100));
    const BrowserResult afterwards = test::ask(provider, kChromium);
    EXPECT_EQ(afterwards.domain, std::nullopt);
    EXPECT_EQ(afterwards.status, kNoWebsite) << "profile A is still connected";
}

TEST_F(BrowserActivityProviderTest, AHostOfAnotherUserIsNotHeard)
{
    // The provider is told to trust another user only, so this process's host is a stranger.
    BrowserActivityProvider provider(options(::geteuid() + 1));
    test::FakeHost stranger(socketPath);
    stranger.report({kChromium, {true, u"https"_s, u"example.org"_s, false}});
    const BrowserResult result = test::ask(provider, kChromium);
    EXPECT_EQ(result.domain, std::nullopt);
    EXPECT_EQ(result.status, kUnavailable);
    test::settle(std::chrono::milliseconds(100));
    EXPECT_EQ(stranger.socket().state(), QLocalSocket::UnconnectedState);
}

TEST_F(BrowserActivityProviderTest, AnOversizedFrameEndsTheConnection)
{
    BrowserActivityProvider provider(options());
    test::FakeHost host(socketPath);
    QByteArray huge = bridge::encodeFrame(QByteArray(bridge::kMaximumFrameSize + 1, ' '));
    host.send(huge.left(64));
    test::settle(std::chrono::milliseconds(200));
    EXPECT_EQ(host.socket().state(), QLocalSocket::UnconnectedState);
    host.report({kChromium, {true, u"https"_s, u"example.org"_s, false}});
    EXPECT_EQ(test::ask(provider, kChromium).status, kUnavailable);
}

TEST_F(BrowserActivityProviderTest, WithoutASocketEveryBrowserIsUnavailable)
{
    BrowserActivityProvider provider({QString(), ::geteuid(), std::chrono::milliseconds(50)});
    EXPECT_FALSE(provider.listening());
    EXPECT_EQ(test::ask(provider, kChromium).status, kUnavailable);
}

TEST_F(BrowserActivityProviderTest, OpenQuestionsAreAnsweredWhenTheProviderGoes)
{
    auto answer = std::make_shared<std::optional<BrowserResult>>();
    {
        BrowserActivityProvider provider({socketPath, ::geteuid(), std::chrono::hours(1)});
        provider.fetch(kFirefox, [answer](BrowserResult result) { *answer = std::move(result); });
        test::settle(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->status, kUnavailable);
}

} // namespace
} // namespace ombrel
