#pragma once

#include "BridgeProtocol.h"
#include "DesktopDeadline.h"
#include "platform/BrowserProvider.h"

#include <QLocalSocket>
#include <QTest>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>

namespace ombrel::test {

// Asks the provider and runs this thread's events (a test's host sockets live here) until the
// answer comes; the completion runs on the provider's thread.
inline platform::BrowserResult ask(platform::BrowserProvider &provider,
                                   const QString &bundleID,
                                   std::chrono::milliseconds limit = desktopDeadline())
{
    auto answer = std::make_shared<std::promise<platform::BrowserResult>>();
    std::future<platform::BrowserResult> future = answer->get_future();
    provider.fetch(bundleID, [answer](platform::BrowserResult result) {
        answer->set_value(std::move(result));
    });
    const auto ready = [&] {
        return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    };
    if (!QTest::qWaitFor(ready, static_cast<int>(limit.count())))
        throw std::runtime_error("no answer from the browser provider");
    return future.get();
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
