/*
 * Sends notifications to the desktop's server with asynchronous D-Bus calls, once a stored
 * permission allows it. requestAuthorization() checks that a server answers and saves the yes;
 * post() drops requests until that yes exists, then learns the server's capabilities once and
 * hands over to send(). The permission and the capabilities are both remembered in memory after
 * the first successful lookup. Replies are handled in callbacks tied to this object, so they do
 * not run after it is destroyed.
 */
#include "platform/linux/NotifierFreedesktop.h"

#include "platform/DefaultsStore.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QVariantMap>

#include <exception>

namespace ombrel::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

// The watcher is a child of the context and the connection is bound to it as well, so destroying
// the context while a call is pending drops the handler.
template<typename Handler>
void whenAnswered(const QDBusPendingCall &pending, QObject *context, Handler onReply)
{
    auto *watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher,
                     &QDBusPendingCallWatcher::finished,
                     context,
                     [watcher, onReply = std::move(onReply)]() mutable {
                         // Deletion is deferred because the handler still reads the reply from the
                         // watcher.
                         watcher->deleteLater();
                         onReply(*watcher);
                     });
}

// Servers that announce body markup would read "<" and "&" in a body as markup.
QString escapedForMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // A single pass over the original text keeps the ampersand of an inserted entity from being
    // escaped again.
    for (const QChar c : text) {
        if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

NotifierFreedesktop::NotifierFreedesktop(QDBusConnection sessionBus,
                                         DefaultsStore &defaults,
                                         QObject *parent)
    : QObject(parent)
    , m_bus(std::move(sessionBus))
    , m_defaults(defaults)
{}

bool NotifierFreedesktop::authorized()
{
    // A missing entry is remembered as no, just like any value other than true; after that only a
    // successful requestAuthorization() changes the answer in memory.
    if (!m_authorized) {
        try {
            m_authorized = m_defaults.data(kAuthorizedKey) == std::optional<std::string>("true");
        } catch (const std::exception &) {
            // An unreadable entry is no yes; it is read again next time.
            return false;
        }
    }
    return *m_authorized;
}

void NotifierFreedesktop::requestAuthorization(
    std::function<void(bool granted, std::optional<QString> error)> completion)
{
    // Queued so that the completion runs after requestAuthorization() has returned, as it does
    // when the answer comes from the bus.
    const auto answer = [this, completion](bool granted, std::optional<QString> error) {
        QMetaObject::invokeMethod(
            this,
            [completion, granted, error] { completion(granted, error); },
            Qt::QueuedConnection);
    };
    if (!m_bus.isConnected()) {
        answer(false, QStringLiteral("No session bus is available."));
        return;
    }
    // Only the fact that a reply arrives matters here; its contents are not read.
    whenAnswered(m_bus.asyncCall(call(QStringLiteral("GetServerInformation"))),
                 this,
                 [this, completion](QDBusPendingCallWatcher &watcher) {
                     if (watcher.isError()) {
                         const QDBusError error = watcher.error();
                         completion(false,
                                    error.message().isEmpty() ? error.name() : error.message());
                         return;
                     }
                     try {
                         // Stored before the flag in memory is set, so when saving fails the
                         // caller gets the error and nothing is granted for this run either.
                         m_defaults.setData(kAuthorizedKey, "true");
                     } catch (const std::exception &error) {
                         completion(false, QString::fromStdString(error.what()));
                         return;
                     }
                     m_authorized = true;
                     completion(true, std::nullopt);
                 });
}

void NotifierFreedesktop::authorization(std::function<void(Authorization)> completion)
{
    // Without a stored yes the status is notDetermined, so a refusal is never reported from here.
    const Authorization status =
        authorized() ? Authorization::authorized : Authorization::notDetermined;
    QMetaObject::invokeMethod(
        this, [completion, status] { completion(status); }, Qt::QueuedConnection);
}

void NotifierFreedesktop::post(const NotificationRequest &request)
{
    if (!m_bus.isConnected() || !authorized())
        return;
    if (m_capabilities) {
        send(request);
        return;
    }
    // The request is captured by copy because the caller's reference may be gone when the reply
    // comes. Requests posted before the first reply each ask for the capabilities themselves and
    // are sent when their own answer arrives.
    whenAnswered(m_bus.asyncCall(call(QStringLiteral("GetCapabilities"))),
                 this,
                 [this, request](QDBusPendingCallWatcher &watcher) {
                     // A failed reply is stored as an empty list, which still counts as known, so
                     // later posts do not ask again.
                     const QDBusPendingReply<QStringList> reply = watcher;
                     // A server that cannot list what it does gets the plain body.
                     m_capabilities = reply.isError() ? QStringList() : reply.value();
                     send(request);
                 });
}

void NotifierFreedesktop::send(const NotificationRequest &request)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.ombrel.Ombrel"));
    if (request.sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("complete"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    // Escaping depends on this: a server without body markup would show the entities literally.
    const bool markup = m_capabilities && m_capabilities->contains(QStringLiteral("body-markup"));

    QDBusMessage notify = call(QStringLiteral("Notify"));
    // The explicit integer types give the message the signature Notify expects. Zero means that no
    // earlier notification is replaced, the empty list offers no actions, and -1 leaves the
    // display time to the server.
    notify << QStringLiteral("Tarvel Focus") << quint32(0) << QStringLiteral("org.ombrel.Ombrel")
           << request.title << (markup ? escapedForMarkup(request.body) : request.body)
           << QStringList() << hints << qint32(-1);
    // The id the server returns would only serve to replace or withdraw it, which nothing does;
    // a failed delivery is dropped.
    m_bus.asyncCall(notify);
}

} // namespace ombrel::platform
