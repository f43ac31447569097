#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>

#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ombrel::test {

// Tests on a private bus skip only when there is no bus daemon to start.
inline bool busDaemonMissing()
{
    return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

// The notification server's side of org.freedesktop.Notifications, keeping what it was sent.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Posted
    {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    std::vector<Posted> posted;
    QStringList capabilities{QStringLiteral("body")};
    int serverInformationCalls = 0;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &appName,
                             uint /*replacesId*/,
                             const QString & /*appIcon*/,
                             const QString &summary,
                             const QString &body,
                             const QStringList & /*actions*/,
                             const QVariantMap &hints,
                             int /*expireTimeout*/)
    {
        posted.push_back({appName, summary, body, hints});
        return static_cast<uint>(posted.size());
    }
    Q_SCRIPTABLE QStringList GetCapabilities() { return capabilities; }
    Q_SCRIPTABLE QString GetServerInformation(QString &vendor,
                                              QString &version,
                                              QString &specVersion)
    {
        ++serverInformationCalls;
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
};

// logind's session object: only the Active property.
class FakeLogindSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)

public:
    // Read by the bus for each Get of the property.
    [[nodiscard]] bool active() const
    {
        ++m_reads;
        return m_active;
    }
    [[nodiscard]] int reads() const { return m_reads; }

    // Changes the property and announces it the way logind does, on `bus`.
    void setActive(QDBusConnection bus, const QString &path, bool active, bool invalidateOnly)
    {
        m_active = active;
        QDBusMessage signal =
            QDBusMessage::createSignal(path,
                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        QVariantMap changed;
        QStringList invalidated;
        if (invalidateOnly)
            invalidated.append(QStringLiteral("Active"));
        else
            changed.insert(QStringLiteral("Active"), active);
        signal << QStringLiteral("org.freedesktop.login1.Session") << changed << invalidated;
        bus.send(signal);
    }

private:
    bool m_active = true;
    mutable int m_reads = 0;
};

// logind's manager: hands out delay inhibitors (a pipe whose far end it keeps, so it sees the
// lock released when the read end reports the hang-up) and names the session.
class FakeLogindManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    static constexpr const char *kSessionPath = "/org/freedesktop/login1/session/_32";

    struct Inhibitor
    {
        QStringList request; // what, who, why, mode
        int readEnd = -1;
    };

    ~FakeLogindManager() override
    {
        for (const Inhibitor &inhibitor : inhibitors)
            ::close(inhibitor.readEnd);
    }

    std::vector<Inhibitor> inhibitors;
    QStringList sessionRequests;

    // How many of the handed-out locks are still held by someone.
    [[nodiscard]] int heldInhibitors() const
    {
        int held = 0;
        for (const Inhibitor &inhibitor : inhibitors) {
            pollfd poll{inhibitor.readEnd, POLLIN, 0};
            if (::poll(&poll, 1, 0) == 0)
                ++held;
        }
        return held;
    }

public Q_SLOTS:
    Q_SCRIPTABLE QDBusUnixFileDescriptor Inhibit(const QString &what,
                                                 const QString &who,
                                                 const QString &why,
                                                 const QString &mode)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        inhibitors.push_back({{what, who, why, mode}, ends[0]});
        QDBusUnixFileDescriptor handed(ends[1]); // takes a copy
        ::close(ends[1]);
        return handed;
    }
    Q_SCRIPTABLE QDBusObjectPath GetSession(const QString &id)
    {
        sessionRequests.append(id);
        return QDBusObjectPath(QString::fromLatin1(kSessionPath));
    }
    Q_SCRIPTABLE QDBusObjectPath GetSessionByPID(uint pid)
    {
        sessionRequests.append(QString::number(pid));
        return QDBusObjectPath(QString::fromLatin1(kSessionPath));
    }
};

} // namespace ombrel::test
