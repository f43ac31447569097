#include "platform/linux/NotifierFreedesktop.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace ombrel::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

template<typename Handler>
void whenAnswered(const QDBusPendingCall &pending, QObject *context, Handler onReply)
{
    auto *watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher,
                     &QDBusPendingCallWatcher::finished,
                     context,
                     [watcher, onReply = std::move(onReply)]() mutable {
                         watcher->deleteLater();
                         onReply(*watcher);
                     });
}

// Servers that announce body markup would read "<" and "&" in a body as markup.
QString escapedForMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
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

NotifierFreedesktop::NotifierFreedesktop(QDBusConnection sessionBus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(sessionBus))
{}

void NotifierFreedesktop::requestAuthorization(
    std::function<void(std::optional<QString> error)> done)
{
    if (!m_bus.isConnected()) {
        done(QStringLiteral("No session bus is available."));
        return;
    }
    whenAnswered(m_bus.asyncCall(call(QStringLiteral("GetServerInformation"))),
                 this,
                 [done = std::move(done)](QDBusPendingCallWatcher &watcher) {
                     if (watcher.isError()) {
                         const QDBusError error = watcher.error();
                         done(error.message().isEmpty() ? error.name() : error.message());
                         return;
                     }
                     done(std::nullopt);
                 });
}

void NotifierFreedesktop::post(const QString &title, const QString &body, bool withSound)
{
    if (!m_bus.isConnected())
        return;
    if (m_capabilities) {
        send(title, body, withSound);
        return;
    }
    whenAnswered(m_bus.asyncCall(call(QStringLiteral("GetCapabilities"))),
                 this,
                 [this, title, body, withSound](QDBusPendingCallWatcher &watcher) {
                     const QDBusPendingReply<QStringList> reply = watcher;
                     if (reply.isError())
                         return;
                     m_capabilities = reply.value();
                     send(title, body, withSound);
                 });
}

void NotifierFreedesktop::send(const QString &title, const QString &body, bool withSound)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.ombrel.Ombrel"));
    if (withSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("complete"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    const bool markup = m_capabilities && m_capabilities->contains(QStringLiteral("body-markup"));

    QDBusMessage notify = call(QStringLiteral("Notify"));
    notify << QStringLiteral("Tarvel Focus") << quint32(0) << QStringLiteral("org.ombrel.Ombrel")
           << title << (markup ? escapedForMarkup(body) : body) << QStringList() << hints
           << qint32(-1);
    // The id the server returns would only serve to replace or withdraw it, which nothing does.
    m_bus.asyncCall(notify);
}

} // namespace ombrel::platform
