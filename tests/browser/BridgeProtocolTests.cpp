/*
 * Checks the browser bridge's wire format and its gatekeeping with tables of inputs and expected
 * results. Byte streams are cut into length-prefixed frames, the extension's JSON is reduced to a
 * tab report, relayed reports make a round trip through encoder and parser, and a socket's peer is
 * matched against a user id. Apart from the socket pair in the peer check, everything runs on
 * in-memory bytes, so no browser or provider is needed.
 */
#include "BridgeProtocol.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace ombrel::bridge {
namespace {

using namespace Qt::StringLiterals;

// Builds a bare length prefix in the machine's own byte order, so a case can announce a length
// without supplying that many bytes.
QByteArray header(std::uint32_t length)
{
    QByteArray bytes(sizeof length, Qt::Uninitialized);
    std::memcpy(bytes.data(), &length, sizeof length);
    return bytes;
}

TEST(FrameReaderTest, CutsTheStreamIntoFramesAndRefusesOversizedOnes)
{
    constexpr qsizetype kLimit = 16;
    const QByteArray two = encodeFrame("{\"a\":1}") + encodeFrame("");
    struct Case
    {
        const char *name;
        std::vector<QByteArray> chunks;
        std::vector<QByteArray> frames;
        bool failed;
        bool partial;
    };
    // One-byte chunks put a chunk boundary at every possible place, inside the length prefix as
    // well as inside the body.
    std::vector<QByteArray> byteByByte;
    for (char c : two)
        byteByByte.emplace_back(1, c);
    // An oversized length fails the whole stream: in the "ok" case the good frame arrives in the
    // same chunk as the huge length, and even that frame is not handed out. Bytes that merely stop
    // early are no failure but a partial frame, such as 5 of 10 announced bytes, or 2 bytes of the
    // length itself.
    const Case cases[] = {
        {"two frames, one of them empty, in one chunk", {two}, {"{\"a\":1}", ""}, false, false},
        {"the same, a byte at a time", byteByByte, {"{\"a\":1}", ""}, false, false},
        {"a frame of exactly the limit",
         {encodeFrame(QByteArray(kLimit, 'x'))},
         {QByteArray(kLimit, 'x')},
         false,
         false},
        {"a length over the limit, refused before its bytes come",
         {header(kLimit + 1)},
         {},
         true,
         false},
        {"a huge length after a good frame",
         {encodeFrame("ok") + header(0xFFFFFFFFu)},
         {},
         true,
         false},
        {"a truncated frame", {header(10) + "12345"}, {}, false, true},
        {"half a length", {header(3).left(2)}, {}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameReader reader(kLimit);
        std::vector<QByteArray> frames;
        for (const QByteArray &chunk : c.chunks) {
            reader.append(chunk);
            // Drained after each chunk, since one chunk can complete several frames. An empty
            // frame is still a value, so it does not end the loop.
            while (auto frame = reader.next())
                frames.push_back(*frame);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(reader.failed(), c.failed);
        EXPECT_EQ(reader.hasPartialFrame(), c.partial);
        if (c.failed) {
            // The frame offered here is valid and well under the limit; it is refused only because
            // the reader has already failed.
            EXPECT_FALSE(reader.append(encodeFrame("{}"))) << "a failed stream stays failed";
            EXPECT_EQ(reader.next(), std::nullopt);
        }
    }
}

TEST(BridgeMessagesTest, OnlyTheSchemeAndHostOfAFocusedWebPageGetThrough)
{
    struct Case
    {
        const char *json;
        std::optional<TabReport> tab;
    };
    // There are three kinds of outcome. A well-formed web address keeps its scheme and host, with
    // the host's case untouched. A well-typed message with an unusable address, or one that is
    // unfocused or denied, survives with both fields blank. A missing or mistyped field, or JSON
    // that is no object, rejects the message.
    const Case cases[] = {
        {R"({"focused":true,"scheme":"https","host":"Docs.Example.org"})",
         TabReport{true, u"https"_s, u"Docs.Example.org"_s, false}},
        {R"({"focused":true,"scheme":"http","host":"[::1]"})",
         TabReport{true, u"http"_s, u"[::1]"_s, false}},
        {R"({"focused":true})", TabReport{true, {}, {}, false}},
        {R"({"focused":false,"scheme":"https","host":"example.org"})",
         TabReport{false, {}, {}, false}},
        {R"({"focused":true,"scheme":"file","host":"example.org"})",
         TabReport{true, {}, {}, false}},
        {R"({"focused":true,"scheme":"https","host":"example.org/path"})",
         TabReport{true, {}, {}, false}},
        {R"({"focused":true,"scheme":"https","host":"user@example.org"})",
         TabReport{true, {}, {}, false}},
        {R"({"focused":true,"scheme":"https","host":"exa mple.org"})",
         TabReport{true, {}, {}, false}},
        {R"({"focused":true,"denied":true,"scheme":"https","host":"example.org"})",
         TabReport{true, {}, {}, true}},
        {R"({"focused":"yes"})", std::nullopt},
        {R"({"scheme":"https","host":"example.org"})", std::nullopt},
        {R"({"focused":true,"host":7})", std::nullopt},
        {R"([true])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto message = parseExtensionMessage(QByteArray(c.json));
        // Has to be fatal on a mismatch, because c.tab is dereferenced below whenever a message
        // was parsed.
        ASSERT_EQ(message.has_value(), c.tab.has_value());
        if (message) {
            EXPECT_EQ(message->tab, *c.tab);
        }
    }
    const auto hinted = parseExtensionMessage(R"({"focused":false,"browser":"chrome"})");
    ASSERT_TRUE(hinted);
    EXPECT_EQ(hinted->browserHint, u"chrome");
    // An unknown browser name costs only the hint; the message itself is still accepted.
    EXPECT_EQ(parseExtensionMessage(R"({"focused":false,"browser":"other"})")->browserHint, u"");
}

TEST(BridgeMessagesTest, ARelayedReportReadsBackAsWritten)
{
    // The samples cover a full address, an unfocused window and a denied tab, so blank fields and
    // both flags have to survive the round trip.
    const RelayedReport reports[] = {
        {u"org.chromium.Chromium"_s, {true, u"https"_s, u"example.org"_s, false}},
        {u"org.mozilla.firefox"_s, {false, {}, {}, false}},
        {u"com.google.Chrome"_s, {true, {}, {}, true}},
    };
    for (const RelayedReport &report : reports) {
        SCOPED_TRACE(report.browser.toStdString());
        EXPECT_EQ(parseRelayedReport(encodeRelayedReport(report)), report);
    }
    EXPECT_EQ(parseRelayedReport(R"({"focused":true})"), std::nullopt) << "no browser";
}

TEST(PeerCheckTest, KnowsTheUserAtTheOtherEnd)
{
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    // Both ends of the pair belong to this process, so the peer's user is our own effective id,
    // and that id plus one stands for somebody else.
    EXPECT_TRUE(peerRunsAs(ends[0], ::geteuid()));
    EXPECT_FALSE(peerRunsAs(ends[0], ::geteuid() + 1));
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_FALSE(peerRunsAs(-1, ::geteuid())) << "no credentials, no trust";
}

} // namespace
} // namespace ombrel::bridge
