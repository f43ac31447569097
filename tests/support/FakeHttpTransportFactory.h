#pragma once

#include "FakeHttpTransport.h"
#include "platform/HttpTransportFactory.h"

#include <QMetaObject>
#include <QObject>

#include <memory>

namespace ombrel::test {

// Transports for the account worker thread that all answer from one FakeHttpTransport's script
// and record into it, each reply delivered from the worker's event loop right after its send.
// Read or change `fake` only while no account operation runs.
class FakeHttpTransportFactory final : public platform::HttpTransportFactory
{
public:
    std::shared_ptr<FakeHttpTransport> fake = std::make_shared<FakeHttpTransport>();

    [[nodiscard]] std::unique_ptr<platform::HttpTransport> make() const override
    {
        return std::make_unique<Delivering>(fake);
    }

private:
    class Delivering final : public platform::HttpTransport
    {
    public:
        explicit Delivering(std::shared_ptr<FakeHttpTransport> fake)
            : m_fake(std::move(fake))
        {}

        void send(platform::HttpRequest request,
                  std::function<void(platform::HttpReply)> done) override
        {
            m_fake->send(std::move(request), std::move(done));
            QMetaObject::invokeMethod(
                &m_context, [fake = m_fake] { fake->deliver(); }, Qt::QueuedConnection);
        }

    private:
        std::shared_ptr<FakeHttpTransport> m_fake;
        QObject m_context; // made on the thread that uses the transport
    };
};

} // namespace ombrel::test
