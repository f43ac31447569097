#pragma once

#include "platform/HttpTransport.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>

#include <memory>

namespace ombrel::platform {

// HttpTransport on Qt Network, for the main thread: one access manager for the life of the
// object, redirects never followed, a cookie jar that keeps nothing, no cache, no proxy, TLS 1.2
// or later with the system's trust. Every exchange ends after the request's inactivity time-out,
// its overall deadline or its reply limit, whichever comes first.
class HttpTransportQtNetwork final : public QObject, public HttpTransport
{
public:
    explicit HttpTransportQtNetwork(QObject *parent = nullptr);
    ~HttpTransportQtNetwork() override;

    void send(HttpRequest request, std::function<void(HttpReply)> done) override;

    // For tests with their own certificate authority: certificates trusted in addition to the
    // system's. The application never calls this.
    void addTrustedCertificates(const QList<QSslCertificate> &certificates);

private:
    struct Exchange;

    void finish(Exchange *exchange);

    QNetworkAccessManager m_manager;
    QList<QSslCertificate> m_extraTrust;
    std::vector<std::unique_ptr<Exchange>> m_exchanges;
};

} // namespace ombrel::platform
