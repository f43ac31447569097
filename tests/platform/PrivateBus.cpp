/*
 * Runs a dbus-daemon as a child process, learns the bus address from its standard output and opens
 * named connections to it. The destructor drops those names first and ends the daemon after them.
 */
#include "PrivateBus.h"

#include <stdexcept>

namespace ombrel::test {

PrivateBus::PrivateBus()
    : m_daemon(std::make_unique<QProcess>())
{
    m_daemon->setStandardErrorFile(QProcess::nullDevice());
    m_daemon->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"),
                     QStringLiteral("--nofork"),
                     QStringLiteral("--nopidfile"),
                     QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(10000))
        throw std::runtime_error("dbus-daemon did not start");
    QByteArray line;
    // The address can arrive in pieces, so reading goes on until a newline ends it; the 10 s limit
    // holds for each wait, not for the whole loop.
    while (!line.contains('\n')) {
        if (!m_daemon->waitForReadyRead(10000))
            throw std::runtime_error("dbus-daemon did not print its address");
        line += m_daemon->readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line.trimmed());
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    m_daemon->terminate();
    if (!m_daemon->waitForFinished(3000)) {
        m_daemon->kill();
        m_daemon->waitForFinished(3000);
    }
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace ombrel::test
