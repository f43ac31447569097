/*
 * Runs the browser activity provider on a real local socket, with fake hosts in the role of the
 * browsers' native hosts. A host writes framed reports, the provider reads them on its own thread,
 * and a question about one browser is answered from the reports of the connections still open,
 * waiting a limited time for a focused window. The tests therefore first wait on the provider's
 * frame counter and ask only then, so that an answer does not depend on which thread was quicker.
 * Connection limits, refused peers and shutdown are covered as well.
 */
#include "BrowserBridgeSupport.h"
#include "TemporaryFolder.h"
#include "platform/linux/BrowserActivityProvider.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

using bridge::RelayedReport;
using bridge::TabReport;
using platform::BrowserResult;

const QString kChromium = QStringLiteral("org.chromium.Chromium");
const QString kFirefox = QStringLiteral("org.mozilla.firefox");
// The status texts are written out here and compared word for word, so a change of wording in the
// provider fails these tests.
const QString kConnected = QStringLiteral("Connected");
const QString kDenied = QStringLiteral("Permission denied — app time only");
const QString kUnavailable = QStringLiteral("Unavailable — app time only");
const QString kNoWebsite = QStringLiteral("No trackable website — app time only");

// Waits until the provider has read `count` frames.
bool heard(const BrowserActivityProvider &provider, std::uint64_t count)
{
    // The counter runs over all connections since the provider was made, so callers pass a running
    // total, not the number of new frames.
    return QTest::qWaitFor([&] { return provider.framesRead() >= count; },
                           test::desktopDeadlineMs());
}

// Waits until the provider has ended the host's connection.
bool ended(test::FakeHost &host)
{
    // The wait also runs this thread's events, which the host's socket needs to notice that the
    // other side has closed.
    return QTest::qWaitFor([&] { return host.socket().state() == QLocalSocket::UnconnectedState; },
                           test::desktopDeadlineMs());
}

class BrowserActivityProviderTest : public ::testing::Test
{
protected:
    // The peer is the one user id whose hosts are accepted; the 400 ms bound how long a question
    // waits for a focused window.
    BrowserActivityProvider::Options options(uid_t peer = ::geteuid()) const
    {
        return {socketPath, peer, std::chrono::milliseconds(400)};
    }

    // Must stay declared before socketPath, whose initialiser reads the folder's path.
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
        // Each case gets a fresh provider on the same path, so no report carries over and the path
        // must be usable again once the previous provider is gone. The host is declared after it
        // and so disconnects first.
        BrowserActivityProvider provider(options());
        ASSERT_TRUE(provider.listening());
        std::optional<test::FakeHost> host;
        if (c.report) {
            host.emplace(socketPath);
            host->report(*c.report);
            ASSERT_TRUE(heard(provider, 1));
        }
        const BrowserResult result = test::ask(provider, kChromium);
        EXPECT_EQ(result.domain, c.expected.domain);
        EXPECT_EQ(result.status, c.expected.status);
        EXPECT_EQ(result.denied, c.expected.denied);
    }
}

TEST_F(BrowserActivityProviderTest, AQuestionWaitsForTheFocusedWindowAndTakesTheNewestReport)
{
    // With a wait of an hour, an answer within the test's deadline can only come from a report,
    // not from the wait running out.
    BrowserActivityProvider provider({socketPath, ::geteuid(), std::chrono::hours(1)});
    test::FakeHost profileA(socketPath);
    profileA.report({kChromium, {false, {}, {}, false}});
    // The unfocused report has to be read before the question is asked, so that the question
    // starts out with a connected browser but no focused window.
    ASSERT_TRUE(heard(provider, 1));

    // The window comes to the front after the question was asked: the answer comes with that
    // report, long before the question's wait of an hour runs out.
    auto answer = std::make_shared<std::optional<BrowserResult>>();
    // The completion shares ownership of the answer: if an assertion ends the test early, the
    // provider is destroyed after this local pointer and still answers its open questions.
    provider.fetch(kChromium, [answer](BrowserResult result) { *answer = std::move(result); });
    profileA.report({kChromium, {true, u"https"_s, u"alpha.example"_s, false}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, test::desktopDeadlineMs()));
    EXPECT_EQ((*answer)->domain, "alpha.example");

    // A second profile's window takes the focus; the first profile's later word about its old
    // window does not win over it.
    test::FakeHost profileB(socketPath);
    profileB.report({kChromium, {true, u"https"_s, u"beta.example"_s, false}});
    // Three frames in all: two from profile A and one from profile B.
    ASSERT_TRUE(heard(provider, 3));
    EXPECT_EQ(test::ask(provider, kChromium).domain, "beta.example");
    // This is the newest report of all, yet it only says that A's window is unfocused, so B's
    // focused page remains the answer.
    profileA.report({kChromium, {false, {}, {}, false}});
    ASSERT_TRUE(heard(provider, 4));
    EXPECT_EQ(test::ask(provider, kChromium).domain, "beta.example");
}

TEST_F(BrowserActivityProviderTest, AHostThatGoesTakesItsReportsWithIt)
{
    BrowserActivityProvider provider(options());
    test::FakeHost profileA(socketPath);
    test::FakeHost profileB(socketPath);
    profileA.report({kChromium, {false, {}, {}, false}});
    profileB.report({kChromium, {true, u"https"_s, u"beta.example"_s, false}});
    // The two sockets may be read in either order; the result is the same, since only B reports a
    // focused window.
    ASSERT_TRUE(heard(provider, 2));
    EXPECT_EQ(test::ask(provider, kChromium).domain, "beta.example");

    profileB.socket().disconnectFromServer();
    BrowserResult afterwards;
    // The provider learns of the disconnection in its own time, so the question is repeated until
    // B's page is gone from the answer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            afterwards = test::ask(provider, kChromium);
            return !afterwards.domain;
        },
        test::desktopDeadlineMs()));
    EXPECT_EQ(afterwards.status, kNoWebsite) << "profile A is still connected";
}

TEST_F(BrowserActivityProviderTest, AHostOfAnotherUserIsNotHeard)
{
    // The provider is told to trust another user only, so this process's host is a stranger.
    BrowserActivityProvider provider(options(::geteuid() + 1));
    test::FakeHost stranger(socketPath);
    stranger.report({kChromium, {true, u"https"_s, u"example.org"_s, false}});
    // There is no wait for a frame here, because none from this host will ever be counted.
    const BrowserResult result = test::ask(provider, kChromium);
    EXPECT_EQ(result.domain, std::nullopt);
    EXPECT_EQ(result.status, kUnavailable);
    EXPECT_TRUE(ended(stranger));
    // The connection is refused on its user id alone, before a single report has been read from
    // it.
    EXPECT_EQ(provider.framesRead(), 0u);
}

TEST_F(BrowserActivityProviderTest, AFrameLongerThanAnyReportEndsTheConnection)
{
    BrowserActivityProvider provider(options());
    test::FakeHost host(socketPath);
    // Only the announced length is sent: it is refused before its bytes pile up.
    const QByteArray tooLong =
        bridge::encodeFrame(QByteArray(bridge::kMaximumRelayedFrameSize + 1, ' '));
    // These 64 bytes hold the length prefix and only the start of the body, so the connection can
    // end only because of the announced length.
    host.send(tooLong.left(64));
    ASSERT_TRUE(ended(host));
    EXPECT_EQ(test::ask(provider, kChromium).status, kUnavailable);

    // A report padded to exactly the limit is still heard.
    const QByteArray report =
        bridge::encodeRelayedReport({kChromium, {true, u"https"_s, u"example.org"_s, false}});
    // Puts a filler member in front of the report's own by replacing its opening brace: with a pad
    // of 2, {"a":1} becomes {"pad":"xx","a":1}. The report still parses, and each unit of pad adds
    // one byte.
    const auto padded = [&](qsizetype pad) {
        return "{\"pad\":\"" + QByteArray(pad, 'x') + "\"," + report.mid(1);
    };
    // padded(0) measures the report plus the empty filler member, so the remainder is the pad that
    // lands exactly on the limit.
    const QByteArray longest = padded(bridge::kMaximumRelayedFrameSize - padded(0).size());
    ASSERT_EQ(longest.size(), bridge::kMaximumRelayedFrameSize);
    test::FakeHost full(socketPath);
    full.send(bridge::encodeFrame(longest));
    EXPECT_EQ(test::ask(provider, kChromium).domain, "example.org");
}

TEST_F(BrowserActivityProviderTest, KeepsABoundedNumberOfConnectionsEndingTheLongestSilent)
{
    constexpr std::size_t kKept = BrowserActivityProvider::kMaximumConnections;
    BrowserActivityProvider provider(options());
    test::FakeHost browser(socketPath);
    browser.report({kChromium, {true, u"https"_s, u"example.org"_s, false}});
    ASSERT_TRUE(heard(provider, 1));

    // Local clients that connect and leave a report unfinished, more than any browser needs:
    // the first of them make room for the later ones, and the host that reported stays.
    const QByteArray frame = bridge::encodeFrame(
        bridge::encodeRelayedReport({kFirefox, {true, u"https"_s, u"idle.example"_s, false}}));
    std::vector<std::unique_ptr<test::FakeHost>> idle;
    // With the reporting browser this makes kKept + 9 connections, so nine have to go. The idle
    // hosts 0 to 8 are ended, and the kKept - 1 left over fill the limit together with the
    // browser.
    for (std::size_t i = 0; i < kKept + 8; ++i) {
        idle.push_back(std::make_unique<test::FakeHost>(socketPath));
        // Ten bytes cover the length and the beginning of the body, so the frame stays unfinished
        // and does not count as a report.
        idle.back()->send(frame.left(10));
    }
    for (std::size_t i = 0; i < 9; ++i)
        ASSERT_TRUE(ended(*idle[i])) << i;
    for (std::size_t i = 9; i < idle.size(); ++i)
        EXPECT_EQ(idle[i]->socket().state(), QLocalSocket::ConnectedState) << i;
    // The browser connected before all the idle hosts and is still kept, so having reported
    // outweighs the age of the connection.
    EXPECT_EQ(test::ask(provider, kChromium).domain, "example.org");

    // Once every kept connection has reported, the one whose last report is the oldest goes.
    for (std::size_t i = 9; i < idle.size(); ++i)
        idle[i]->send(frame.mid(10));
    // One frame from the browser and one from each of the kKept - 1 remaining idle hosts. Until
    // all are read, some connection would still count as silent and be ended in the browser's
    // place.
    ASSERT_TRUE(heard(provider, kKept));
    test::FakeHost late(socketPath);
    // The late host is one connection too many; everyone else has reported by now, and the
    // browser's report came first.
    EXPECT_TRUE(ended(browser));
    for (std::size_t i = 9; i < idle.size(); ++i)
        EXPECT_EQ(idle[i]->socket().state(), QLocalSocket::ConnectedState) << i;
}

TEST_F(BrowserActivityProviderTest, WithoutASocketEveryBrowserIsUnavailable)
{
    BrowserActivityProvider provider({QString(), ::geteuid(), std::chrono::milliseconds(50)});
    EXPECT_FALSE(provider.listening());
    // A provider that is not listening still answers a question instead of leaving it open.
    EXPECT_EQ(test::ask(provider, kChromium).status, kUnavailable);
}

TEST_F(BrowserActivityProviderTest, OpenQuestionsAreAnsweredWhenTheProviderGoes)
{
    auto answer = std::make_shared<std::optional<BrowserResult>>();
    {
        // The inner scope destroys the provider while the question is open, and the hour's wait
        // rules out a timeout as the source of the answer.
        BrowserActivityProvider provider({socketPath, ::geteuid(), std::chrono::hours(1)});
        provider.fetch(kFirefox, [answer](BrowserResult result) { *answer = std::move(result); });
    }
    // Checked without waiting: the completion must have run by the time the provider's destructor
    // returns.
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->status, kUnavailable);
}

} // namespace
} // namespace ombrel
