#pragma once

#include "platform/HttpTransportFactory.h"

#include <QList>
#include <QSslCertificate>

namespace ombrel::platform {

// Makes HttpTransportQtNetwork transports, each for the thread that asks.
class HttpTransportFactoryQtNetwork final : public HttpTransportFactory
{
public:
    // `trusted`: certificates trusted in addition to the system's, for tests with their own
    // certificate authority. The application passes none.
    explicit HttpTransportFactoryQtNetwork(QList<QSslCertificate> trusted = {});

    [[nodiscard]] std::unique_ptr<HttpTransport> make() const override;

private:
    QList<QSslCertificate> m_trusted;
};

} // namespace ombrel::platform
