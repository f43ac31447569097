/*
 * Turns D-Bus signals from logind and the screen saver into the SessionEvents signals. start()
 * subscribes on each connected bus, then asks logind for the sleep inhibitor and for the session's
 * path. The path leads to watchSession(), which subscribes to property changes and then reads the
 * current state; both ways end in setSessionActive(), which drops repeats. Going to sleep releases
 * the inhibitor and waking asks for a new one. The method calls are asynchronous, and
 * whenAnswered() brings their replies back through the event loop.
 */
#include "platform/linux/SessionEventsLogind.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>

namespace ombrel::platform {

namespace {

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kLogin1Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogin1Session = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

struct ScreenSaverService
{
    const char *service;
    const char *path;
};

// The freedesktop name, and GNOME's own, which some versions announce only under theirs.
constexpr ScreenSaverService kScreenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
};

// Calls `onReply` with the finished call on the GUI thread, unless `context` is gone by then.
template<typename Handler>
void whenAnswered(const QDBusPendingCall &call, QObject *context, Handler onReply)
{
    // As a child of the context, the watcher is deleted with it, so a late answer never reaches a
    // handler whose object is gone.
    auto *watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher,
                     &QDBusPendingCallWatcher::finished,
                     context,
                     [watcher, onReply = std::move(onReply)]() mutable {
                         // This runs inside the watcher's own signal, so it must not be deleted at
                         // once; deleteLater() also keeps it valid for onReply below.
                         watcher->deleteLater();
                         onReply(*watcher);
                     });
}

} // namespace

SessionEventsLogind::SessionEventsLogind(QDBusConnection systemBus,
                                         QDBusConnection sessionBus,
                                         QString sessionId,
                                         QObject *parent)
    : SessionEvents(parent)
    , m_systemBus(std::move(systemBus))
    , m_sessionBus(std::move(sessionBus))
    , m_sessionId(std::move(sessionId))
{}

void SessionEventsLogind::start()
{
    // Naming the service makes the bus deliver only the signals that its owner sends.
    if (m_systemBus.isConnected()) {
        m_systemBus.connect(kLogin1,
                            kLogin1Path,
                            kLogin1Manager,
                            QStringLiteral("PrepareForSleep"),
                            this,
                            SLOT(onPrepareForSleep(bool)));
        // Asked for after the subscription, so that a sleep announced while the lock is held also
        // reaches the slot that releases it.
        takeSleepInhibitor();
        findSession();
    }
    if (m_sessionBus.isConnected()) {
        for (const auto &screenSaver : kScreenSavers) {
            // The screen saver's service name serves as its interface name too.
            const QString service = QString::fromLatin1(screenSaver.service);
            m_sessionBus.connect(service,
                                 QString::fromLatin1(screenSaver.path),
                                 service,
                                 QStringLiteral("ActiveChanged"),
                                 this,
                                 SLOT(onScreenSaverActiveChanged(bool)));
        }
    }
}

void SessionEventsLogind::takeSleepInhibitor()
{
    // One lock is enough, and a request still on its way counts as one: a wake that comes before
    // the first answer sends no second call.
    if (m_inhibitor.isValid() || m_inhibitorRequested)
        return;
    m_inhibitorRequested = true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("Inhibit"));
    // In "delay" mode logind holds sleep back only until the lock is released or its own time
    // limit runs out, so work done in willSleep has to be short.
    call << QStringLiteral("sleep") << QStringLiteral("Tarvel Focus")
         << QStringLiteral("Write the activity checkpoint") << QStringLiteral("delay");
    whenAnswered(m_systemBus.asyncCall(call), this, [this](QDBusPendingCallWatcher &watcher) {
        // Cleared on failure as well, so that the next wake can ask again.
        m_inhibitorRequested = false;
        // The typed reply treats an answer with another signature as an error, so value() is used
        // only when it really holds a descriptor.
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = watcher;
        // Without the lock, sleep simply does not wait for the checkpoint.
        if (!reply.isError())
            m_inhibitor = reply.value();
        Q_EMIT inhibitorChanged();
    });
}

void SessionEventsLogind::releaseSleepInhibitor()
{
    // With nothing held, nothing changes and no inhibitorChanged is sent.
    if (!m_inhibitor.isValid())
        return;
    // The lock is held as long as any copy of the descriptor is open; this is the only one.
    m_inhibitor = QDBusUnixFileDescriptor();
    Q_EMIT inhibitorChanged();
}

void SessionEventsLogind::onPrepareForSleep(bool sleeping)
{
    if (sleeping) {
        // Receivers connected directly have written their checkpoint when the emit returns.
        Q_EMIT willSleep();
        // Must follow the emit: closing the descriptor lets the system go to sleep, perhaps before
        // the receivers have finished. A receiver on a queued connection is not waited for.
        releaseSleepInhibitor();
        return;
    }
    // The lock given up before sleep is gone, so each wake needs a new one for the next sleep.
    // didWake does not wait for the answer.
    takeSleepInhibitor();
    Q_EMIT didWake();
}

void SessionEventsLogind::onScreenSaverActiveChanged(bool active)
{
    // Passed on without comparing it to an earlier state, unlike setSessionActive().
    if (active)
        Q_EMIT screensDidSleep();
    else
        Q_EMIT screensDidWake();
}

void SessionEventsLogind::findSession()
{
    QDBusMessage call;
    if (!m_sessionId.isEmpty()) {
        call = QDBusMessage::createMethodCall(
            kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("GetSession"));
        call << m_sessionId;
    } else {
        call = QDBusMessage::createMethodCall(
            kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("GetSessionByPID"));
        // D-Bus matches arguments by type and GetSessionByPID takes an unsigned 32-bit number,
        // hence the cast from pid_t.
        call << static_cast<quint32>(::getpid());
    }
    whenAnswered(m_systemBus.asyncCall(call), this, [this](QDBusPendingCallWatcher &watcher) {
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        // Not in a logind session (a service, a container): switches are never reported.
        if (reply.isError() || reply.value().path().isEmpty())
            return;
        watchSession(reply.value().path());
    });
}

void SessionEventsLogind::watchSession(const QString &path)
{
    // Set before readSessionActive(), which addresses its calls to this path.
    m_sessionPath = path;
    m_systemBus.connect(kLogin1,
                        path,
                        kProperties,
                        QStringLiteral("PropertiesChanged"),
                        this,
                        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    // Read after subscribing: a switch between the two steps then arrives as a signal, while the
    // other order could miss it.
    readSessionActive();
}

void SessionEventsLogind::readSessionActive()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogin1, m_sessionPath, kProperties, QStringLiteral("Get"));
    call << kLogin1Session << QStringLiteral("Active");
    whenAnswered(m_systemBus.asyncCall(call), this, [this](QDBusPendingCallWatcher &watcher) {
        const QDBusPendingReply<QDBusVariant> reply = watcher;
        // A failed read leaves m_sessionActive as it was, which is true until something else has
        // been reported.
        if (reply.isError())
            return;
        const QVariant value = reply.value().variant();
        // A variant can hold any type, and toBool() would turn a number or a string into an answer
        // too; only a real boolean counts.
        if (value.typeId() == QMetaType::Bool)
            setSessionActive(value.toBool());
    });
}

void SessionEventsLogind::onSessionPropertiesChanged(const QString &interfaceName,
                                                     const QVariantMap &changed,
                                                     const QStringList &invalidated)
{
    // PropertiesChanged covers every interface of the object, so changes of the others are dropped
    // here.
    if (interfaceName != kLogin1Session)
        return;
    const auto active = changed.constFind(QStringLiteral("Active"));
    // The signal may carry the new value or merely name the property as invalidated; in the second
    // case the value has to be fetched.
    if (active != changed.constEnd() && active->typeId() == QMetaType::Bool)
        setSessionActive(active->toBool());
    else if (invalidated.contains(QStringLiteral("Active")))
        readSessionActive();
}

void SessionEventsLogind::setSessionActive(bool active)
{
    // The state starts as true, so a first read of true emits nothing, while a first read of false
    // emits sessionDidResignActive once. The signal and a read that report the same switch also
    // give one event.
    if (active == m_sessionActive)
        return;
    m_sessionActive = active;
    if (active)
        Q_EMIT sessionDidBecomeActive();
    else
        Q_EMIT sessionDidResignActive();
}

} // namespace ombrel::platform
