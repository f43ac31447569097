#pragma once

#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>

namespace ombrel::platform {

// Sleep and wake, screen locking and switches of the user session, as the system announces
// them: logind's PrepareForSleep and the Active property of our logind session on `systemBus`,
// and ActiveChanged of the screen saver on `sessionBus`. While awake it holds a delay inhibitor,
// so that sleep waits until every receiver connected directly to willSleep has returned. A
// missing bus or service only means that its events never come.
class SessionEventsLogind final : public SessionEvents
{
    Q_OBJECT

public:
    // `sessionId` names our logind session (normally $XDG_SESSION_ID); when empty, the session
    // of this process is asked for.
    SessionEventsLogind(QDBusConnection systemBus,
                        QDBusConnection sessionBus,
                        QString sessionId,
                        QObject *parent = nullptr);

    // Subscribes and takes the inhibitor; the answers arrive asynchronously.
    void start();

    [[nodiscard]] bool holdsSleepInhibitor() const { return m_inhibitor.isValid(); }
    // The logind object of our session once it is known, else empty.
    [[nodiscard]] QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    // The inhibitor was taken or could not be; for observers that wait for it.
    void inhibitorChanged();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);
    void onScreenSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString &interfaceName,
                                    const QVariantMap &changed,
                                    const QStringList &invalidated);

private:
    void takeSleepInhibitor();
    void releaseSleepInhibitor();
    void findSession();
    void watchSession(const QString &path);
    void readSessionActive();
    void setSessionActive(bool active);

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    QString m_sessionId;
    QString m_sessionPath;
    QDBusUnixFileDescriptor m_inhibitor;
    bool m_inhibitorRequested = false;
    bool m_sessionActive = true;
};

} // namespace ombrel::platform
