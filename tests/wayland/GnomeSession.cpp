#include "GnomeSession.h"

#include "ChildProcess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <stdexcept>

namespace ombrel::test {

namespace {

constexpr int kStartTimeoutMs = 20000;

bool shellAnswers()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                       QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"));
    call << QStringLiteral("org.gnome.Shell") << QStringLiteral("ShellVersion");
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 2000).type() ==
           QDBusMessage::ReplyMessage;
}

} // namespace

QString GnomeSession::missingProgram()
{
    for (const char *program : {"gnome-shell", "gsettings", "dbus-daemon", "dbus-send"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    }
    if (!QDBusConnection::sessionBus().isConnected())
        return QStringLiteral("a session bus");
    return {};
}

void GnomeSession::useKeyFileSettings()
{
    qputenv("GSETTINGS_BACKEND", "keyfile");
}

GnomeSession::GnomeSession()
{
    if (!m_systemBus.isRunning())
        throw std::runtime_error("the stand-in system bus did not start");
    const QString runtime = QString::fromStdString((m_folder.path() / "xdg").string());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_display = runtime + QStringLiteral("/wayland-test");

    m_shell = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBus.address());
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_shell->setProcessEnvironment(environment);
    m_shell->setStandardOutputFile(QProcess::nullDevice());
    m_shell->setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(*m_shell);
    m_shell->start(QStringLiteral("gnome-shell"),
                   {QStringLiteral("--headless"),
                    QStringLiteral("--wayland"),
                    QStringLiteral("--no-x11"),
                    QStringLiteral("--virtual-monitor"),
                    QStringLiteral("1280x800"),
                    QStringLiteral("--wayland-display"),
                    QStringLiteral("wayland-test")});
    if (!m_shell->waitForStarted(kStartTimeoutMs))
        throw std::runtime_error("gnome-shell did not start");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(m_display) || !shellAnswers()) {
        if (waited.elapsed() > kStartTimeoutMs || m_shell->state() == QProcess::NotRunning) {
            stop(*m_shell);
            throw std::runtime_error("gnome-shell did not come up");
        }
        QThread::msleep(100);
    }
}

GnomeSession::~GnomeSession()
{
    for (auto &client : m_clients)
        stop(*client);
    stop(*m_shell);
}

qint64 GnomeSession::startClient(const QString &desktopFileName, const QString &title)
{
    auto client = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.remove(QStringLiteral("DISPLAY"));
    client->setProcessEnvironment(environment);
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(*client);
    client->start(QStringLiteral(OMBREL_WAYLAND_TEST_CLIENT), {desktopFileName, title});
    if (!client->waitForStarted(kStartTimeoutMs))
        throw std::runtime_error("the test client did not start");
    const qint64 pid = client->processId();
    m_clients.push_back(std::move(client));
    return pid;
}

int GnomeSession::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(process);
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        stop(process);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace ombrel::test
