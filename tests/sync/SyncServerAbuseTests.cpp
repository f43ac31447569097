#include "FileContents.h"
#include "LoopbackSupport.h"
#include "SyncTestSupport.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace ombrel {
namespace {

using namespace std::chrono_literals;
using test::SyncServerProcess;
using Kind = AccountError::Kind;
using Clock = std::chrono::steady_clock;

const std::string kToken(64, 'a');

struct RawReply
{
    int status = 0;
    std::string head; // the status line and the headers
    std::string body;
};

// A plain TCP connection from a chosen loopback address, for clients that no HTTP library would
// be: silent, trickling, or sending exactly the bytes given.
class RawConnection
{
public:
    RawConnection(int port, const char *from = "127.0.0.1")
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        m_connected = m_fd >= 0 &&
                      ::bind(m_fd, reinterpret_cast<sockaddr *>(&source), sizeof source) == 0 &&
                      ::connect(m_fd, reinterpret_cast<sockaddr *>(&target), sizeof target) == 0;
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    [[nodiscard]] bool connected() const { return m_connected; }

    bool send(std::string_view bytes)
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
               static_cast<ssize_t>(bytes.size());
    }

    // One reply, read until its announced length (none for a 204) or until the server closes.
    RawReply reply(std::chrono::milliseconds limit = 10s)
    {
        const auto end = Clock::now() + limit;
        RawReply result;
        std::string data;
        while (Clock::now() < end) {
            std::size_t headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                result.head = data.substr(0, headEnd);
                result.status = std::atoi(result.head.c_str() + 9);
                std::size_t length = 0;
                if (auto at = lowerCase(result.head).find("\r\ncontent-length:");
                    at != std::string::npos)
                    length = std::stoul(result.head.substr(at + 17));
                if (data.size() >= headEnd + 4 + length) {
                    result.body = data.substr(headEnd + 4, length);
                    return result;
                }
            }
            if (!readable(end - Clock::now()))
                break;
            char buffer[65536];
            ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        return result;
    }

    // Whether the server ends the connection within `limit`; anything it sends before is dropped.
    bool closedWithin(Clock::duration limit)
    {
        const auto end = Clock::now() + limit;
        while (readable(end - Clock::now())) {
            char buffer[4096];
            ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return true;
        }
        return false;
    }

    // Whether the server has ended the connection by now, without waiting.
    [[nodiscard]] bool ended() const
    {
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, 0) <= 0)
            return false;
        char byte = 0;
        const ssize_t n = ::recv(m_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
    }

    // Open and silent: nothing to read, not even the end of the stream.
    [[nodiscard]] bool quiet() const
    {
        pollfd watched{m_fd, POLLIN, 0};
        return ::poll(&watched, 1, 0) == 0;
    }

private:
    static std::string lowerCase(std::string text)
    {
        for (char &c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    bool readable(Clock::duration wait) const
    {
        auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
        if (milliseconds <= 0)
            return false;
        pollfd watched{m_fd, POLLIN, 0};
        return ::poll(&watched, 1, static_cast<int>(milliseconds)) > 0;
    }

    int m_fd = -1;
    bool m_connected = false;
};

std::string request(const std::string &method,
                    const std::string &path,
                    const std::string &extraHeaders = {},
                    const std::string &body = {})
{
    std::string text = method + " " + path +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + kToken + "\r\n" +
                       extraHeaders;
    if (!body.empty() || method == "PUT")
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

RawReply exchange(int port, const std::string &bytes)
{
    RawConnection connection(port);
    EXPECT_TRUE(connection.connected());
    connection.send(bytes);
    return connection.reply();
}

// Many connections from `count` / `perAddress` loopback addresses starting at 127.0.0.`first`,
// so that the server's limit per address does not turn them away.
std::vector<std::unique_ptr<RawConnection>>
connectMany(int port, int count, int first, int perAddress)
{
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < count; ++i) {
        std::string from = "127.0.0." + std::to_string(first + i / perAddress);
        connections.push_back(std::make_unique<RawConnection>(port, from.c_str()));
    }
    return connections;
}

class SyncServerAbuseTest : public ::testing::Test
{
protected:
    test::TemporaryFolder m_folder;
    std::filesystem::path m_log = m_folder.path() / "server.log";

    std::string log() const { return test::fileBytes(m_log); }
    bool logShows(const std::string &text) const
    {
        return test::spinUntil([&] { return log().find(text) != std::string::npos; }, 10s);
    }
};

TEST_F(SyncServerAbuseTest, TricklingAndIdleConnectionsLeaveOthersServedUntilTheyAreCut)
{
    SyncServerProcess server(m_folder.path() / "store.sqlite3", {}, m_log);
    ASSERT_GT(server.port(), 0);

    auto idle = connectMany(server.port(), 200, 2, 25);
    auto trickling = connectMany(server.port(), 50, 20, 25);
    for (auto &connection : trickling)
        ASSERT_TRUE(connection->send(request("GET", "/v1/account").substr(0, 40)));
    // One more header line to each trickling connection every 200 ms: never idle, never done.
    std::atomic<bool> stop = false;
    std::thread trickle([&] {
        for (int round = 0; round < 300 && !stop; ++round) {
            for (auto &connection : trickling)
                connection->send("X-Slow: yes\r\n");
            std::this_thread::sleep_for(200ms);
        }
    });

    // A real client meanwhile: creating the account and listing it go through at once.
    auto transport = std::make_shared<platform::HttpTransportQtNetwork>();
    DeviceAccount device(
        server.base(), test::kVectorKey, test::uuid(test::kVectorInstallation), transport);
    const auto started = Clock::now();
    test::Outcome opened, listed;
    device.open(true, test::record(opened));
    ASSERT_TRUE(test::spinUntil([&] { return opened.called; }));
    device.devices(test::recordDevices(listed));
    ASSERT_TRUE(test::spinUntil([&] { return listed.called; }));
    EXPECT_LT(Clock::now() - started, 5s);
    EXPECT_EQ(opened.error, std::nullopt) << test::describe(opened.error);
    EXPECT_EQ(listed.error, std::nullopt) << test::describe(listed.error);

    // ... while every other connection was held open, none turned away.
    int open = 0;
    for (auto *group : {&idle, &trickling})
        for (auto &connection : *group)
            open += connection->connected() && connection->quiet();
    EXPECT_EQ(open, 250);

    // The head deadline ends them all, the trickling ones too.
    const auto deadline = Clock::now() + 40s;
    int closed = 0;
    for (auto *group : {&trickling, &idle})
        for (auto &connection : *group)
            closed += connection->closedWithin(deadline - Clock::now());
    stop = true;
    trickle.join();
    EXPECT_EQ(closed, 250);
    EXPECT_TRUE(logShows("closed: no complete request head within the deadline"));
}

TEST_F(SyncServerAbuseTest, OneAddressGetsALimitedNumberOfConnections)
{
    SyncServerProcess server(m_folder.path() / "store.sqlite3");
    ASSERT_GT(server.port(), 0);
    // 33 from one address. The server's threads take connections side by side, so which one
    // it counts last is not the one that came last: exactly one of them is turned away.
    auto fromOne = connectMany(server.port(), 33, 2, 33);
    const auto ended = [&] {
        return std::count_if(fromOne.begin(), fromOne.end(), [](const auto &connection) {
            return connection->ended();
        });
    };
    ASSERT_TRUE(test::spinUntil([&] { return ended() > 0; }));
    EXPECT_EQ(exchange(server.port(), request("POST", "/v1/account")).status, 201);
    EXPECT_EQ(ended(), 1);
    const auto held = std::count_if(
        fromOne.begin(), fromOne.end(), [](const auto &connection) { return connection->quiet(); });
    EXPECT_EQ(held, 32);
}

TEST_F(SyncServerAbuseTest, AKeptConnectionIsClosedSoonAfterItsReply)
{
    SyncServerProcess server(m_folder.path() / "store.sqlite3");
    RawConnection connection(server.port());
    connection.send(request("GET", "/v1/account"));
    EXPECT_EQ(connection.reply().status, 401);
    // Well before the head deadline and the time-out for silence.
    EXPECT_TRUE(connection.closedWithin(6s));
}

TEST_F(SyncServerAbuseTest, ABodilessPostCreatesTheAccountAndListsAreNeverCompressed)
{
    SyncServerProcess server(m_folder.path() / "store.sqlite3");
    // Neither Content-Length nor Transfer-Encoding: the request has no body.
    EXPECT_EQ(exchange(server.port(), request("POST", "/v1/account")).status, 201);
    EXPECT_EQ(exchange(server.port(), request("GET", "/v1/account")).status, 200);

    // A box that any compression would shrink, asked for with the encodings Qt offers.
    const std::string box(4096, 'A');
    const std::string device(64, 'b');
    EXPECT_EQ(exchange(server.port(), request("PUT", "/v1/devices/" + device, {}, box)).status,
              204);
    RawReply list = exchange(server.port(),
                             request("GET",
                                     "/v1/devices",
                                     "Accept-Encoding: gzip, deflate, br\r\n"
                                     "Accept-Language: en-US,*\r\nConnection: Keep-Alive\r\n"));
    EXPECT_EQ(list.status, 200);
    EXPECT_EQ(list.head.find("Content-Encoding"), std::string::npos) << list.head;
    EXPECT_NE(list.head.find("Content-Type: application/json"), std::string::npos) << list.head;
    EXPECT_EQ(list.body, "{\"" + device + "\":\"" + box + "\"}");
}

TEST_F(SyncServerAbuseTest, TheAccountLimitRefusesNewAccountsOnly)
{
    SyncServerProcess server(m_folder.path() / "store.sqlite3", {"--max-accounts", "2"});
    ASSERT_GT(server.port(), 0);
    auto post = [&](char token) {
        std::string bytes = request("POST", "/v1/account");
        bytes.replace(bytes.find(kToken), 64, std::string(64, token));
        return exchange(server.port(), bytes).status;
    };
    EXPECT_EQ(post('a'), 201);
    EXPECT_EQ(post('b'), 201);
    EXPECT_EQ(post('c'), 403);
    // Another computer of a known account still joins it.
    EXPECT_EQ(post('a'), 200);
    EXPECT_EQ(exchange(server.port(), request("DELETE", "/v1/account")).status, 204);
    EXPECT_EQ(post('c'), 201);

    // The client says the server could not complete the request.
    auto transport = std::make_shared<platform::HttpTransportQtNetwork>();
    DeviceAccount device(
        server.base(), DeviceAccount::newKey(), test::uuid(test::kVectorInstallation), transport);
    test::Outcome outcome;
    device.open(true, test::record(outcome));
    ASSERT_TRUE(test::spinUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.error, AccountError(Kind::rejected));
}

TEST_F(SyncServerAbuseTest, TheLogEscapesWhatAPathCouldForge)
{
    SyncServerProcess server(m_folder.path() / "store.sqlite3", {}, m_log);
    const std::string forged = "2027-01-01T00:00:00Z 127.0.0.1 DELETE /v1/account 204";
    EXPECT_EQ(exchange(server.port(),
                       request("GET",
                               "/v1/x%0A2027-01-01T00:00:00Z%20127.0.0.1%20DELETE%20/v1/"
                               "account%20204"))
                  .status,
              404);
    EXPECT_EQ(exchange(server.port(), request("GET", "/v1/%1b[2J%1b[31mred%c3%a9\\")).status, 404);
    ASSERT_TRUE(logShows("GET /v1/x\\x0a2027-01-01T00:00:00Z 127.0.0.1 DELETE"));
    ASSERT_TRUE(logShows("GET /v1/\\x1b[2J\\x1b[31mred\\xc3\\xa9\\x5c 404"));
    const std::string text = log();
    EXPECT_EQ(text.find("\n" + forged), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find(kToken), std::string::npos);
}

} // namespace
} // namespace ombrel
