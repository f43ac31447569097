#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>

namespace ombrel::test {

// A message bus of the test's own (dbus-daemon with the session configuration), so that fake
// services and the adapters under test meet on a bus that nothing else uses.
class PrivateBus
{
public:
    // Throws std::runtime_error when the daemon does not start.
    PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    ~PrivateBus();

    [[nodiscard]] const QString &address() const { return m_address; }

    // A new connection of its own to the bus, under the unique Qt connection name `name`.
    [[nodiscard]] QDBusConnection connect(const QString &name);

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace ombrel::test
