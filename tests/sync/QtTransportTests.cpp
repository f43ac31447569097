/*
 * Checks the Qt transport end to end against an httplib server that runs in its own thread on
 * loopback. SetUp installs routes that answer in awkward ways and then starts the server; a test
 * builds a request with get() and hands it to exchange(), which turns the Qt event loop until the
 * callback has run. Some tests go through DeviceAccount instead, to show which account error a
 * transport outcome becomes. The server's logger records requests from server threads while tests
 * read them from their own, so a mutex guards the list.
 */
#include "LoopbackSupport.h"
#include "SyncTestSupport.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using platform::HttpReply;
using platform::HttpRequest;
using test::exchange;
using test::TestHttpServer;

// 7 MiB (7 x 1024 x 1024), the largest body the transport is expected to deliver; one byte more
// must fail the exchange.
constexpr std::size_t kCap = 7340032;

// Leaves the time limits at the defaults of HttpRequest; tests that need others set them on the
// returned request.
HttpRequest get(const std::string &url)
{
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    return request;
}

// Writes `total` bytes in pieces, stopping early when the client has gone.
bool writePieces(httplib::DataSink &sink, std::size_t total)
{
    const std::string piece(65536, 'x');
    for (std::size_t sent = 0; sent < total;) {
        // The last piece is cut to what is left: kCap is exactly 112 pieces, so kCap + 1 sends
        // those and then a single byte.
        std::size_t n = std::min(piece.size(), total - sent);
        if (!sink.write(piece.data(), n))
            return false;
        sent += n;
    }
    return true;
}

// A zlib stream, as "Content-Encoding: deflate" carries it: Qt's own compression without the
// four bytes of length it puts in front.
std::string deflated(const std::string &data)
{
    QByteArray compressed = qCompress(QByteArray::fromStdString(data), 9);
    return compressed.mid(4).toStdString();
}

class QtTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &server = m_server.server;
        server.Get(R"(/announced/(\d+))",
                   [](const httplib::Request &request, httplib::Response &response) {
                       std::size_t size = std::stoul(request.matches[1]);
                       response.set_content_provider(
                           size,
                           "application/octet-stream",
                           [size](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                               // The call at offset 0 writes the entire body. A false from
                               // writePieces, when the client has hung up, makes the library give
                               // up on the reply.
                               return offset == 0 ? writePieces(sink, size) : true;
                           });
                   });
        server.Get(
            R"(/chunked/(\d+))", [](const httplib::Request &request, httplib::Response &response) {
                std::size_t size = std::stoul(request.matches[1]);
                response.set_chunked_content_provider("application/octet-stream",
                                                      [size](std::size_t, httplib::DataSink &sink) {
                                                          // done() sends the chunk that ends the body, so it
                                                          // may follow only a full write: a body cut short
                                                          // must not look complete.
                                                          if (writePieces(sink, size))
                                                              sink.done();
                                                          return true;
                                                      });
            });
        server.Get(R"(/unannounced/(\d+))",
                   [](const httplib::Request &request, httplib::Response &response) {
                       std::size_t size = std::stoul(request.matches[1]);
                       // With neither a size nor chunks the reply has no Content-Length, and the
                       // client can tell its end only by the connection closing.
                       response.set_content_provider("application/octet-stream",
                                                     [size](std::size_t, httplib::DataSink &sink) {
                                                         if (writePieces(sink, size))
                                                             sink.done();
                                                         return true;
                                                     });
                   });
        // One byte every 100 ms: never idle for long, never finished.
        server.Get("/trickle", [this](const httplib::Request &, httplib::Response &response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, httplib::DataSink &sink) {
                    // At most 300 x 100 ms, about 30 s. Checking `stopping` lets the handler
                    // return within a step at teardown; otherwise the destructor of TestHttpServer
                    // would sit in join() for the rest.
                    for (int i = 0; i < 300 && !m_server.stopping; ++i) {
                        if (!sink.write("x", 1))
                            return false;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    sink.done();
                    return true;
                });
        });
        // Says nothing at all for three seconds.
        server.Get("/stall", [this](const httplib::Request &, httplib::Response &response) {
            for (int i = 0; i < 30 && !m_server.stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            response.set_content("late", "text/plain");
        });
        server.Get("/cookie", [](const httplib::Request &, httplib::Response &response) {
            response.set_header("Set-Cookie", "session=tracked; Path=/");
            response.set_content("ok", "text/plain");
        });
        server.Get("/v1/account", [this](const httplib::Request &, httplib::Response &response) {
            response.set_redirect(m_server.url("/v1/elsewhere"), 302);
        });
        // Answers a followed redirect with success and leaves a second entry in m_seen, so
        // following cannot go unnoticed.
        server.Get("/v1/elsewhere", [](const httplib::Request &, httplib::Response &response) {
            response.status = 200;
        });
        // Replies that Qt cannot decompress: one that is not deflate at all, and one that
        // inflates a thousandfold, far past the reply cap.
        const std::string bomb = deflated(std::string(64 * 1024 * 1024, '\0'));
        const auto deflatedReply = [](std::string body) {
            // Captures the body by value: the handler runs on a server thread after SetUp has
            // returned and its locals are gone.
            return [body](const httplib::Request &, httplib::Response &response) {
                response.set_header("Content-Encoding", "deflate");
                response.set_content(body, "application/octet-stream");
            };
        };
        server.Get("/deflate/garbage", deflatedReply("this is not a deflate stream"));
        server.Get("/deflate/bomb", deflatedReply(bomb));
        // Plain JSON text under a deflate label, so that decompression fails before the text could
        // be judged as a device list.
        server.Get("/v1/devices", deflatedReply("{\"not deflate\": true}"));
        server.set_logger([this](const httplib::Request &request, const httplib::Response &) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(request);
        });
        // One exchange per connection, so a body without a length ends when it is written.
        server.set_keep_alive_max_count(1);
        // Last, so that no request can arrive while routes or the logger are still being
        // installed.
        m_server.start();
    }

    // Returns a copy made under the lock, so a test can go through it while the server may still
    // append.
    std::vector<httplib::Request> seen()
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    // Before the server, which records into them until it has stopped.
    std::mutex m_mutex;
    std::vector<httplib::Request> m_seen;
    TestHttpServer m_server;
    // Declared last and so destroyed first, while the server is still there.
    platform::HttpTransportQtNetwork m_transport;
};

// Tries three ways of marking the end of a body: a Content-Length, chunks, and the closing of the
// connection. Only the first tells the client the size beforehand; with the other two the excess
// shows only as the bytes arrive.
TEST_F(QtTransportTest, ReadsRepliesUpToTheCapAndRefusesLarger)
{
    struct Case
    {
        std::string path;
        HttpReply::Outcome outcome;
    };
    const Case cases[] = {
        {"/announced/" + std::to_string(kCap), HttpReply::Outcome::response},
        {"/announced/" + std::to_string(kCap + 1), HttpReply::Outcome::transportFailure},
        {"/chunked/" + std::to_string(kCap), HttpReply::Outcome::response},
        {"/chunked/" + std::to_string(kCap + 1), HttpReply::Outcome::transportFailure},
        {"/unannounced/" + std::to_string(kCap), HttpReply::Outcome::response},
        {"/unannounced/" + std::to_string(kCap + 1), HttpReply::Outcome::transportFailure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        QElapsedTimer clock;
        clock.start();
        HttpReply reply = exchange(m_transport, get(m_server.url(c.path)));
        // exchange() itself waits up to 30 s, so this bound is what makes a slow finish fail.
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_EQ(reply.outcome, c.outcome);
        if (c.outcome == HttpReply::Outcome::response) {
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(reply.body.size(), kCap);
        } else {
            // An oversized body is dropped whole, not handed over cut to the cap.
            EXPECT_TRUE(reply.body.empty());
        }
    }
}

// Both routes answer with status 200, yet a body that cannot be decoded must count as a failed
// transport and deliver nothing.
TEST_F(QtTransportTest, ASuccessThatFailsToDecompressIsUnavailable)
{
    for (const char *path : {"/deflate/garbage", "/deflate/bomb"}) {
        SCOPED_TRACE(path);
        HttpRequest request = get(m_server.url(path));
        HttpReply reply = exchange(m_transport, request);
        EXPECT_EQ(reply.outcome, HttpReply::Outcome::transportFailure);
        EXPECT_TRUE(reply.body.empty());
        EXPECT_EQ(replyError(reply), AccountError(AccountError::Kind::unavailable));
    }

    // So a device list that does not arrive whole is a connection problem, not a bad snapshot.
    auto transport = std::shared_ptr<platform::HttpTransport>(&m_transport, [](auto *) {});
    DeviceAccount account(
        m_server.url(""), test::kVectorKey, test::uuid(test::kVectorInstallation), transport);
    test::Outcome outcome;
    account.devices(test::recordDevices(outcome));
    ASSERT_TRUE(test::spinUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.error, AccountError(AccountError::Kind::unavailable));
}

// A byte every 100 ms keeps the connection from falling idle, so a limit on the whole exchange has
// to end this one. At 800 ms about eight bytes have come; left alone, the reply would go on for
// about 30 s.
TEST_F(QtTransportTest, ATricklingReplyIsCutByTheDeadline)
{
    HttpRequest request = get(m_server.url("/trickle"));
    request.deadline = std::chrono::milliseconds(800);
    QElapsedTimer clock;
    clock.start();
    HttpReply reply = exchange(m_transport, request);
    EXPECT_EQ(reply.outcome, HttpReply::Outcome::transportFailure);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(replyError(reply), AccountError(AccountError::Kind::unavailable));
}

TEST_F(QtTransportTest, ASilentServerIsCutByTheInactivityTimeOut)
{
    HttpRequest request = get(m_server.url("/stall"));
    request.inactivityTimeout = std::chrono::milliseconds(300);
    QElapsedTimer clock;
    clock.start();
    HttpReply reply = exchange(m_transport, request);
    EXPECT_EQ(reply.outcome, HttpReply::Outcome::transportFailure);
    // Below the 3 s after which /stall does answer, so passing means the exchange ended before the
    // late reply could arrive.
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST_F(QtTransportTest, ARedirectIsNeverFollowed)
{
    // DeviceAccount takes a shared pointer, but the fixture owns the transport; the empty deleter
    // keeps the last release from destroying a member.
    auto transport = std::shared_ptr<platform::HttpTransport>(&m_transport, [](auto *) {});
    DeviceAccount account(
        m_server.url(""), test::kVectorKey, test::uuid(test::kVectorInstallation), transport);
    test::Outcome outcome;
    account.open(false, test::record(outcome));
    ASSERT_TRUE(test::spinUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.error, AccountError(AccountError::Kind::rejected));
    std::vector<httplib::Request> requests = seen();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/v1/account");
}

TEST_F(QtTransportTest, SendsTheHeadersAndNoCookie)
{
    HttpRequest first = get(m_server.url("/cookie"));
    first.headers = {{"Authorization", "Bearer abc"}, {"Content-Type", "application/octet-stream"}};
    HttpReply reply = exchange(m_transport, first);
    EXPECT_EQ(reply.outcome, HttpReply::Outcome::response);
    EXPECT_EQ(reply.body, "ok");
    // exchange() took its own copy of `first`, so the same request goes out again. This second one
    // is where a stored cookie would show.
    HttpReply again = exchange(m_transport, first);
    EXPECT_EQ(again.outcome, HttpReply::Outcome::response);

    std::vector<httplib::Request> requests = seen();
    ASSERT_EQ(requests.size(), 2u);
    for (const httplib::Request &request : requests) {
        EXPECT_EQ(request.get_header_value("Authorization"), "Bearer abc");
        EXPECT_EQ(request.get_header_value("Content-Type"), "application/octet-stream");
        EXPECT_FALSE(request.has_header("Cookie"));
    }
}

TEST_F(QtTransportTest, NoServerIsATransportFailure)
{
    std::string url;
    {
        TestHttpServer closed;
        closed.start();
        // stop() acts only on a server that is already running. Leaving the block sooner could let
        // the thread start listening afterwards, and the destructor's join() would not return.
        ASSERT_TRUE(test::spinUntil([&] { return closed.server.is_running(); }));
        url = closed.url("/");
    }
    HttpReply reply = exchange(m_transport, get(url));
    EXPECT_EQ(reply.outcome, HttpReply::Outcome::transportFailure);
}

TEST_F(QtTransportTest, AnAbandonedExchangeReportsNothing)
{
    // Outside the block because the callback refers to it: a call that came after the transport
    // was gone must still find a live variable to set.
    bool called = false;
    {
        platform::HttpTransportQtNetwork transport;
        HttpRequest request = get(m_server.url("/trickle"));
        transport.send(request, [&called](HttpReply) { called = true; });
        // A predicate that is never true turns spinUntil into a plain wait, here 200 ms, too short
        // for the trickling reply to finish. Leaving the block then destroys the transport in the
        // middle of the exchange.
        test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    }
    // Keeps the event loop turning after the destruction, so that a callback still queued would
    // get its chance to run.
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(called);
}

} // namespace
} // namespace ombrel
