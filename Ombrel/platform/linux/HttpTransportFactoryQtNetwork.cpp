/*
 * Builds a new, separately owned transport on every call and adds the stored extra certificates to
 * it before the caller can send a request.
 */
#include "HttpTransportFactoryQtNetwork.h"

#include "HttpTransportQtNetwork.h"

namespace ombrel::platform {

HttpTransportFactoryQtNetwork::HttpTransportFactoryQtNetwork(QList<QSslCertificate> trusted)
    : m_trusted(std::move(trusted))
{}

std::unique_ptr<HttpTransport> HttpTransportFactoryQtNetwork::make() const
{
    auto transport = std::make_unique<HttpTransportQtNetwork>();
    if (!m_trusted.isEmpty())
        transport->addTrustedCertificates(m_trusted);
    return transport;
}

} // namespace ombrel::platform
