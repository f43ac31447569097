/*
 * Launches a compositor process and the client processes that connect to its socket, discarding
 * the output of them all. The constructor returns only once the socket exists and the caller's
 * check passes, so clients can be started straight after it. Each client is kept in a list until
 * the destructor stops it, and one start timeout serves the compositor and the clients alike.
 */
#include "WaylandCompositor.h"

#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <stdexcept>
#include <string>
#include <utility>

namespace ombrel::test {

QString privateFolder(const TemporaryFolder &folder, const char *name)
{
    const QString path = QString::fromStdString((folder.path() / name).string());
    QDir().mkpath(path);
    // Sets mode 0700 whatever the umask gave, also on a folder that was there before.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

WaylandCompositor::WaylandCompositor(const QString &name,
                                     const QString &program,
                                     const QStringList &arguments,
                                     const QProcessEnvironment &environment,
                                     QString display,
                                     int startTimeoutMs,
                                     const std::function<bool()> &answers)
    : m_display(std::move(display))
    , m_startTimeoutMs(startTimeoutMs)
    , m_compositor(std::make_unique<QProcess>())
{
    m_compositor->setProcessEnvironment(environment);
    m_compositor->setStandardOutputFile(QProcess::nullDevice());
    m_compositor->setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(*m_compositor);
    m_compositor->start(program, arguments);
    if (!m_compositor->waitForStarted(m_startTimeoutMs))
        throw std::runtime_error(name.toStdString() + " did not start");
    // The caller's check runs only once the socket exists.
    const auto up = [&] {
        return QFileInfo::exists(m_display) && answers();
    };
    (void)QTest::qWaitFor([&] { return m_compositor->state() == QProcess::NotRunning || up(); },
                          m_startTimeoutMs);
    // The wait also ends early when the process exits, so its result proves nothing and the
    // condition is tested again.
    if (!up()) {
        // A constructor that throws gets no destructor call, so the process is stopped here.
        stop(*m_compositor);
        throw std::runtime_error(name.toStdString() + " did not come up");
    }
}

WaylandCompositor::~WaylandCompositor()
{
    for (auto &client : m_clients)
        stop(*client);
    stop(*m_compositor);
}

qint64 WaylandCompositor::startClient(const QString &desktopFileName, const QString &title)
{
    auto client = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Leaves the client no X display to connect to.
    environment.remove(QStringLiteral("DISPLAY"));
    client->setProcessEnvironment(environment);
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(*client);
    client->start(QStringLiteral(OMBREL_WAYLAND_TEST_CLIENT), {desktopFileName, title});
    // This confirms the process launched, not that its window is shown; callers wait for that
    // themselves.
    if (!client->waitForStarted(m_startTimeoutMs))
        throw std::runtime_error("the test client did not start");
    const qint64 pid = client->processId();
    m_clients.push_back(std::move(client));
    return pid;
}

} // namespace ombrel::test
