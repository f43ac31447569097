#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>

namespace ombrel::platform {

// Keeps one running copy per user: the first claims the bus name org.ombrel.Ombrel on the
// session bus and answers its Activate() method, which takes no arguments, so a later launch
// can only ask it to show itself. Without a session bus, a lock on a file in the runtime folder
// stands in for the name (and a later launch cannot reach the first).
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ombrel.Ombrel")

public:
    static constexpr const char *kServiceName = "org.ombrel.Ombrel";
    static constexpr const char *kObjectPath = "/org/ombrel/Ombrel";

    enum class Role {
        First,     // this process runs the application
        Second,    // another copy runs; it was asked to show itself when it could be reached
        Unchecked, // neither a bus nor a runtime folder: nothing can tell
    };

    // Claims the name on `sessionBus` when it is connected, else locks `runtimeFolder`/
    // org.ombrel.Ombrel.lock (no lock when the folder is empty).
    [[nodiscard]] static std::unique_ptr<SingleInstance>
    claim(QDBusConnection sessionBus, const std::filesystem::path &runtimeFolder);

    ~SingleInstance() override;

    [[nodiscard]] Role role() const { return m_role; }

public Q_SLOTS:
    // Called over the bus by a later launch.
    Q_SCRIPTABLE void Activate();

Q_SIGNALS:
    // A later launch asked this copy to show its dashboard.
    void activationRequested();

private:
    SingleInstance(QDBusConnection bus, Role role, int lockDescriptor);

    QDBusConnection m_bus;
    Role m_role;
    int m_lock = -1;
};

} // namespace ombrel::platform
