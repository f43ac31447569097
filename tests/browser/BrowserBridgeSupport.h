#pragma once

#include "BridgeProtocol.h"
#include "platform/BrowserProvider.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>

namespace ombrel::test {

// Asks the provider and runs this thread's events (a test's host sockets live here) until the
// answer comes.
inline platform::BrowserResult ask(platform::BrowserProvider &provider,
                                   const QString &bundleID,
                                   std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    auto answer = std::make_shared<std::promise<platform::BrowserResult>>();
    std::future<platform::BrowserResult> future = answer->get_future();
    provider.fetch(bundleID, [answer](platform::BrowserResult result) {
        answer->set_value(std::move(result));
    });
    QDeadlineTimer deadline(limit);
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (deadline.hasExpired())
            throw std::runtime_error("no answer from the browser provider");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return future.get();
}

// Runs this thread's events for a while, so that sockets do their work.
inline void settle(std::chrono::milliseconds time)
{
    QDeadlineTimer deadline(time);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// A stand-in for the native host: connects to the app's socket and writes frames.
class FakeHost
{
public:
    explicit FakeHost(const QString &socketPath)
    {
        m_socket.connectToServer(socketPath);
        if (!m_socket.waitForConnected(5000))
            throw std::runtime_error("the fake host could not connect");
    }
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(5000);
    }
    void report(const bridge::RelayedReport &report)
    {
        send(bridge::encodeFrame(bridge::encodeRelayedReport(report)));
    }
    [[nodiscard]] QLocalSocket &socket() { return m_socket; }

private:
    QLocalSocket m_socket;
};

} // namespace ombrel::test
