#include "HttpTransportQtNetwork.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace ombrel::platform {

namespace {

// Keeps no cookie and offers none, so a server can never tie requests together that way.
class NoCookies final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    bool insertCookie(const QNetworkCookie &) override { return false; }
    bool updateCookie(const QNetworkCookie &) override { return false; }
};

bool isTransportError(QNetworkReply::NetworkError error)
{
    // Connection, TLS, time-out and proxy errors; a body cut off after the head is a protocol
    // failure and must not pass for a complete reply. Content and server errors (4xx, 5xx) are
    // judged by their status instead.
    int code = static_cast<int>(error);
    return (code >= 1 && code <= 199) || error == QNetworkReply::ProtocolFailure;
}

} // namespace

struct HttpTransportQtNetwork::Exchange
{
    QNetworkReply *reply = nullptr;
    QTimer *deadline = nullptr; // a child of the reply, so it goes with it
    QByteArray body;
    std::uint64_t limit = 0;
    bool cut = false; // over the size cap or past the deadline
    std::function<void(HttpReply)> done;
};

HttpTransportQtNetwork::HttpTransportQtNetwork(QObject *parent)
    : QObject(parent)
{
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager.setCookieJar(new NoCookies(&m_manager));
    m_manager.setProxy(QNetworkProxy::NoProxy);
    m_manager.setStrictTransportSecurityEnabled(false);
}

HttpTransportQtNetwork::~HttpTransportQtNetwork()
{
    // Abandoned exchanges report nothing: their callers may be gone too.
    for (auto &exchange : m_exchanges) {
        exchange->deadline->stop();
        exchange->reply->disconnect(this);
        exchange->reply->abort();
        delete exchange->reply;
    }
}

void HttpTransportQtNetwork::addTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraTrust += certificates;
}

void HttpTransportQtNetwork::send(HttpRequest request, std::function<void(HttpReply)> done)
{
    QNetworkRequest qrequest(QUrl(QString::fromStdString(request.url), QUrl::StrictMode));
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
    qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
    qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    qrequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    qrequest.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    qrequest.setTransferTimeout(static_cast<int>(request.inactivityTimeout.count()));
    for (const auto &[name, value] : request.headers)
        qrequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!m_extraTrust.isEmpty())
        tls.addCaCertificates(m_extraTrust);
    qrequest.setSslConfiguration(tls);

    // The named operations, so that a POST or PUT without a body still announces its length of
    // zero: servers may otherwise wait for a body that never comes.
    QByteArray body = request.body ? QByteArray::fromStdString(*request.body) : QByteArray();
    QNetworkReply *reply = nullptr;
    if (request.method == "GET" && !request.body)
        reply = m_manager.get(qrequest);
    else if (request.method == "POST")
        reply = m_manager.post(qrequest, body);
    else if (request.method == "PUT")
        reply = m_manager.put(qrequest, body);
    else if (request.method == "DELETE" && !request.body)
        reply = m_manager.deleteResource(qrequest);
    else if (request.body)
        reply =
            m_manager.sendCustomRequest(qrequest, QByteArray::fromStdString(request.method), body);
    else
        reply = m_manager.sendCustomRequest(qrequest, QByteArray::fromStdString(request.method));

    auto owned = std::make_unique<Exchange>();
    Exchange *exchange = owned.get();
    exchange->reply = reply;
    exchange->limit = request.replyLimit;
    exchange->done = std::move(done);
    m_exchanges.push_back(std::move(owned));

    auto cutOff = [reply, exchange] {
        exchange->cut = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, exchange, cutOff] {
        QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        std::optional<std::uint64_t> length;
        if (announced.isValid())
            length = announced.toULongLong();
        if (!announcedLengthAllowed(length, exchange->limit))
            cutOff();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, exchange, cutOff] {
        exchange->body += reply->readAll();
        // Counted after decompression, so a small compressed reply cannot grow past the cap.
        if (static_cast<std::uint64_t>(exchange->body.size()) > exchange->limit)
            cutOff();
    });
    connect(reply, &QNetworkReply::finished, this, [this, exchange] { finish(exchange); });

    exchange->deadline = new QTimer(reply);
    exchange->deadline->setSingleShot(true);
    connect(exchange->deadline, &QTimer::timeout, this, [cutOff] { cutOff(); });
    exchange->deadline->start(request.deadline);
}

void HttpTransportQtNetwork::finish(Exchange *exchange)
{
    exchange->deadline->stop();
    QNetworkReply *reply = exchange->reply;
    if (!exchange->cut && reply->isOpen())
        exchange->body += reply->readAll();

    HttpReply result;
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A success whose body Qt could not read to its end (a reply that fails to decompress, for
    // one) has no body to trust; error statuses carry an error of their own and keep it.
    bool brokenSuccess = reply->error() != QNetworkReply::NoError && status.isValid() &&
                         status.toInt() >= 200 && status.toInt() < 300;
    if (exchange->cut || isTransportError(reply->error()) || brokenSuccess ||
        static_cast<std::uint64_t>(exchange->body.size()) > exchange->limit) {
        result.outcome = HttpReply::Outcome::transportFailure;
    } else if (!status.isValid()) {
        result.outcome = HttpReply::Outcome::notHttp;
    } else {
        result.outcome = HttpReply::Outcome::response;
        result.status = status.toInt();
        result.body = exchange->body.toStdString();
    }

    std::function<void(HttpReply)> done = std::move(exchange->done);
    auto it = std::find_if(m_exchanges.begin(), m_exchanges.end(), [exchange](const auto &owned) {
        return owned.get() == exchange;
    });
    std::unique_ptr<Exchange> finished = std::move(*it);
    m_exchanges.erase(it);
    reply->disconnect(this);
    exchange->deadline->disconnect(this);
    reply->deleteLater();
    done(std::move(result));
}

} // namespace ombrel::platform
