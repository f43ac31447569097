#pragma once

#include "DeviceAccount.h"
#include "platform/linux/HttpTransportQtNetwork.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace ombrel::test {

// Runs the Qt event loop until `finished` turns true or 30 s pass.
template<typename Predicate>
bool spinUntil(Predicate finished, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    while (!finished() && clock.elapsed() < limit.count()) {
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return finished();
}

// One exchange on a transport, waited for on the event loop.
inline platform::HttpReply exchange(platform::HttpTransport &transport,
                                    platform::HttpRequest request)
{
    bool done = false;
    platform::HttpReply result;
    transport.send(std::move(request), [&](platform::HttpReply reply) {
        result = std::move(reply);
        done = true;
    });
    EXPECT_TRUE(spinUntil([&] { return done; }));
    return result;
}

// An HTTP server of the test's own on a free loopback port, served from a thread.
class TestHttpServer
{
public:
    httplib::Server server;

    // Call after the routes are installed.
    void start()
    {
        m_port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~TestHttpServer()
    {
        stopping = true;
        server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    std::atomic<bool> stopping = false;

private:
    int m_port = 0;
    std::thread m_thread;
};

// The built ombrel-sync-server, started on a free loopback port and stopped at the end.
class SyncServerProcess
{
public:
    // `log`: a file that receives the server's standard error (its request log) in place of
    // the test's own.
    explicit SyncServerProcess(const std::filesystem::path &store,
                               std::vector<std::string> extra = {},
                               const std::filesystem::path &log = {})
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (!log.empty())
            posix_spawn_file_actions_addopen(
                &actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string storeText = store.string();
        std::vector<std::string> arguments = {
            OMBREL_SYNC_SERVER, "--listen", "127.0.0.1:0", "--store", storeText};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::vector<char *> argv;
        for (auto &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, OMBREL_SYNC_SERVER, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The first line names the address: "... listening on http://127.0.0.1:PORT with ...".
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        auto at = line.find("127.0.0.1:");
        if (at != std::string::npos)
            m_port = std::atoi(line.c_str() + at + 10);
    }
    SyncServerProcess(const SyncServerProcess &) = delete;
    SyncServerProcess &operator=(const SyncServerProcess &) = delete;
    ~SyncServerProcess() { stop(); }

    // Stops the server and returns its exit status.
    int stop()
    {
        if (m_pid <= 0)
            return m_status;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_status;
    }

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string base(const char *scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
    }

private:
    pid_t m_pid = 0;
    int m_port = 0;
    int m_status = -1;
};

} // namespace ombrel::test
