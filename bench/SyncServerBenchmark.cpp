// The sync server under load on loopback: uploads and lists with the client's own request headers
// at 1, 8 and 64 concurrent clients, and the time to answer a request while 200 trickling and
// 1,000 idle connections are open. Starts the built ombrel-sync-server on 127.0.0.1 and talks to
// nothing else; every wait is bounded.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kReplyWait = 10s;

// The built server on a free loopback port with a store of its own, stopped at exit.
class Server
{
public:
    Server()
    {
        char folder[] = "/tmp/ombrel-sync-bench-XXXXXX";
        if (!::mkdtemp(folder))
            throw std::runtime_error("no temporary folder");
        m_folder = folder;
        std::string store = (m_folder / "store.sqlite3").string();
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The request log would cost the benchmark more than the server.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments = {
            OMBREL_SYNC_SERVER, "--listen", "127.0.0.1:0", "--store", store};
        std::vector<char *> argv;
        for (auto &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, OMBREL_SYNC_SERVER, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " OMBREL_SYNC_SERVER);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        auto at = line.find("127.0.0.1:");
        if (at == std::string::npos)
            throw std::runtime_error("the server did not start: " + line);
        m_port = std::atoi(line.c_str() + at + 10);
    }
    ~Server()
    {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    [[nodiscard]] int port() const { return m_port; }

private:
    std::filesystem::path m_folder;
    pid_t m_pid = 0;
    int m_port = 0;
};

Server &server()
{
    static Server running;
    return running;
}

// A blocking connection from a chosen loopback address, every read bounded by kReplyWait.
class Connection
{
public:
    explicit Connection(const std::string &from = "127.0.0.1")
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(server().port()));
        ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        m_open = ::bind(m_fd, reinterpret_cast<sockaddr *>(&source), sizeof source) == 0 &&
                 ::connect(m_fd, reinterpret_cast<sockaddr *>(&target), sizeof target) == 0;
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { ::close(m_fd); }

    [[nodiscard]] bool open() const { return m_open; }

    bool send(const std::string &bytes)
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // The status of one reply, its body read to the announced length; 0 on a failure.
    int reply()
    {
        const auto end = Clock::now() + kReplyWait;
        for (;;) {
            std::size_t head = m_buffer.find("\r\n\r\n");
            if (head != std::string::npos) {
                std::size_t length = 0;
                if (auto at = m_buffer.find("Content-Length: ");
                    at != std::string::npos && at < head)
                    length = std::strtoul(m_buffer.c_str() + at + 16, nullptr, 10);
                if (m_buffer.size() >= head + 4 + length) {
                    int status = std::atoi(m_buffer.c_str() + 9);
                    m_buffer.erase(0, head + 4 + length);
                    return status;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            pollfd watched{m_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
                return 0;
            char chunk[65536];
            ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return 0;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Whether the server has ended the connection (nothing else is expected on it).
    [[nodiscard]] bool ended() const
    {
        pollfd watched{m_fd, POLLIN, 0};
        return ::poll(&watched, 1, 0) > 0;
    }

private:
    int m_fd = -1;
    bool m_open = false;
    std::string m_buffer;
};

std::string hex64(unsigned seed, char salt)
{
    std::string text(64, '0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = "0123456789abcdef"[(seed * 7 + i * 13 + static_cast<unsigned>(salt)) % 16];
    return text;
}

// The headers the app's Qt client sends, with the given method, path and body.
std::string clientRequest(const std::string &method,
                          const std::string &path,
                          const std::string &token,
                          const std::string *body)
{
    std::string text =
        method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server().port()) +
        "\r\nAuthorization: Bearer " + token + "\r\nContent-Type: application/octet-stream\r\n";
    if (body)
        text += "Content-Length: " + std::to_string(body->size()) + "\r\n";
    text += "Connection: Keep-Alive\r\nAccept-Encoding: gzip, deflate, br\r\n"
            "Accept-Language: en-US,*\r\nUser-Agent: Mozilla/5.0\r\n\r\n";
    if (body)
        text += *body;
    return text;
}

// A week's sealed snapshot of a busy computer: about 3 KB of base64.
const std::string kBox = std::string(3072, 'A');

// Each client uploads its snapshot and lists its account's, over one kept connection.
void putAndList(benchmark::State &state)
{
    const auto client = static_cast<unsigned>(state.thread_index());
    const std::string token = hex64(client, 't');
    const std::string device = hex64(client, 'd');
    // At most 16 clients per address, well inside the server's limit per address.
    Connection used(client < 16 ? std::string("127.0.0.1")
                                : "127.0.1." + std::to_string(client / 16));
    if (!used.open() || !used.send(clientRequest("POST", "/v1/account", token, nullptr)) ||
        used.reply() / 100 != 2) {
        state.SkipWithError("the account could not be created");
        return;
    }
    const std::string put = clientRequest("PUT", "/v1/devices/" + device, token, &kBox);
    const std::string list = clientRequest("GET", "/v1/devices", token, nullptr);
    for (auto _ : state) {
        if (!used.send(put) || used.reply() != 204 || !used.send(list) || used.reply() != 200) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(putAndList)->Threads(1)->Threads(8)->Threads(64)->UseRealTime()->MinTime(2.0);

// Connections that a hostile client keeps open: idle ones that never say anything, and
// trickling ones that send a header line every 200 ms. Those the server cuts are opened again.
class Siege
{
public:
    Siege(int idle, int trickling)
    {
        for (int i = 0; i < idle; ++i)
            m_idle.push_back(open(i, 2));
        for (int i = 0; i < trickling; ++i)
            m_trickling.push_back(open(i, 3));
        m_thread = std::thread([this] {
            // Bounded: at most ten minutes of 200 ms rounds.
            for (int round = 0; round < 3000 && !m_stop; ++round) {
                {
                    std::lock_guard lock(m_mutex);
                    keepUp(m_idle, 2, false);
                    keepUp(m_trickling, 3, true);
                }
                std::this_thread::sleep_for(200ms);
            }
        });
    }
    ~Siege()
    {
        m_stop = true;
        m_thread.join();
    }

    // How many of its connections the server holds open now.
    [[nodiscard]] int held()
    {
        std::lock_guard lock(m_mutex);
        int count = 0;
        for (auto *group : {&m_idle, &m_trickling})
            for (const auto &connection : *group)
                count += connection->open() && !connection->ended();
        return count;
    }

private:
    // 25 connections per address, from 127.0.<group>.<n>.
    static std::unique_ptr<Connection> open(int index, int group)
    {
        auto connection = std::make_unique<Connection>("127.0." + std::to_string(group) + "." +
                                                       std::to_string(2 + index / 25));
        if (group == 3)
            connection->send("GET /v1/account HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        return connection;
    }
    void keepUp(std::vector<std::unique_ptr<Connection>> &connections, int group, bool trickle)
    {
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (connections[i]->ended())
                connections[i] = open(static_cast<int>(i), group);
            else if (trickle)
                connections[i]->send("X-Slow: yes\r\n");
        }
    }

    std::vector<std::unique_ptr<Connection>> m_idle;
    std::vector<std::unique_ptr<Connection>> m_trickling;
    std::mutex m_mutex;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A new connection and one request, answered while the siege goes on.
void requestAmidTricklingAndIdleConnections(benchmark::State &state)
{
    const std::string token = hex64(1000, 't');
    {
        Connection setup;
        setup.send(clientRequest("POST", "/v1/account", token, nullptr));
        setup.reply();
    }
    Siege siege(1000, 200);
    const std::string request = clientRequest("GET", "/v1/devices", token, nullptr);
    // Each from an address of its own: closed connections may still count against their address
    // for a moment, and a real client would not open hundreds a second.
    int address = 0;
    for (auto _ : state) {
        Connection connection("127.0.4." + std::to_string(2 + address++ % 250));
        if (!connection.open() || !connection.send(request) || connection.reply() != 200) {
            state.SkipWithError("the request was not answered");
            break;
        }
    }
    state.counters["held"] = siege.held();
}
BENCHMARK(requestAmidTricklingAndIdleConnections)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Over a thousand connections at once.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    std::signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    server();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
