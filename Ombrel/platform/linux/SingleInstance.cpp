/*
 * Decides at launch whether this process is the first copy. claim() tries the bus name when the
 * bus is connected and turns to the lock file only without a bus, so the two are never held
 * together. The object returned keeps the claim: its destructor gives up the name or closes the
 * lock, so it has to live as long as the application runs.
 */
#include "platform/linux/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ombrel::platform {

namespace {

// Long enough for a busy first copy to answer, short enough not to stall a launch.
constexpr int kActivateTimeoutMs = 5000;

} // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim(QDBusConnection sessionBus,
                                                      const std::filesystem::path &runtimeFolder)
{
    const QString service = QString::fromLatin1(kServiceName);
    if (sessionBus.isConnected()) {
        // Without queueing, a later copy is refused at once instead of inheriting the name when
        // the first one quits.
        const auto registered =
            sessionBus.interface()->registerService(service,
                                                    QDBusConnectionInterface::DontQueueService,
                                                    QDBusConnectionInterface::DontAllowReplacement);
        if (registered.isValid() &&
            registered.value() == QDBusConnectionInterface::ServiceRegistered) {
            std::unique_ptr<SingleInstance> instance(
                new SingleInstance(sessionBus, Role::First, -1));
            // Exports only slots marked Q_SCRIPTABLE, which here means Activate().
            sessionBus.registerObject(QString::fromLatin1(kObjectPath),
                                      instance.get(),
                                      QDBusConnection::ExportScriptableSlots);
            return instance;
        }
        // Another copy holds the name. Nothing of this launch's arguments goes with the call.
        const QDBusMessage activate = QDBusMessage::createMethodCall(
            service, QString::fromLatin1(kObjectPath), service, QStringLiteral("Activate"));
        // The reply is not looked at: after an error or a timeout this launch is still the second.
        sessionBus.call(activate, QDBus::Block, kActivateTimeoutMs);
        return std::unique_ptr<SingleInstance>(new SingleInstance(sessionBus, Role::Second, -1));
    }

    if (runtimeFolder.empty())
        return std::unique_ptr<SingleInstance>(new SingleInstance(sessionBus, Role::Unchecked, -1));
    const std::filesystem::path lockFile = runtimeFolder / "org.ombrel.Ombrel.lock";
    // A flock belongs to the open file, so a child process that inherited the descriptor could
    // keep the lock after this one ends; O_CLOEXEC closes it on exec.
    const int descriptor =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return std::unique_ptr<SingleInstance>(new SingleInstance(sessionBus, Role::Unchecked, -1));
    // Does not wait for the lock. The kernel drops it when its holder ends, even by a crash, so a
    // leftover file blocks nobody.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return std::unique_ptr<SingleInstance>(new SingleInstance(sessionBus, Role::Second, -1));
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(sessionBus, Role::First, descriptor));
}

SingleInstance::SingleInstance(QDBusConnection bus, Role role, int lockDescriptor)
    : m_bus(std::move(bus))
    , m_role(role)
    , m_lock(lockDescriptor)
{}

SingleInstance::~SingleInstance()
{
    // m_lock below 0 means that the claim was made through the bus name, not the file.
    if (m_role == Role::First && m_bus.isConnected() && m_lock < 0) {
        m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
        m_bus.interface()->unregisterService(QString::fromLatin1(kServiceName));
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

void SingleInstance::Activate()
{
    Q_EMIT activationRequested();
}

} // namespace ombrel::platform
