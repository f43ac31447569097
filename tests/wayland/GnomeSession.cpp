/*
 * Starts GNOME Shell headless for a test and lets the test run clients and helper programs beside
 * it. The constructor gathers a private runtime folder, a separate system bus and a changed copy
 * of the environment, and hands them to WaylandCompositor with shellAnswers as the check for
 * readiness. Clients are then started through that compositor, while run needs no session.
 */
#include "GnomeSession.h"
#include "DesktopDeadline.h"

#include "ChildProcess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStandardPaths>

#include <stdexcept>

namespace ombrel::test {

namespace {

// Asks the Shell for its version, waiting up to two seconds. Only the kind of reply matters: an
// error or a timeout counts as not ready.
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

// Gives the first thing found missing, not a full list.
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
    // GSettings chooses its backend when first used, so setting this later would leave the process
    // on the old one. Child processes inherit the variable.
    qputenv("GSETTINGS_BACKEND", "keyfile");
}

GnomeSession::GnomeSession()
{
    // The bus was started with the members, before this body. m_shell is declared last and so is
    // destroyed first, while its bus and folder are still there.
    if (!m_systemBus.isRunning())
        throw std::runtime_error("the stand-in system bus did not start");
    // The Shell makes its socket in this folder under the name given to --wayland-display, so the
    // socket path passed on below must end in the same name.
    const QString runtime = privateFolder(m_folder, "xdg");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBus.address());
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    // Keeps the Shell from finding the display of a desktop the test runs in.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_shell = std::make_unique<WaylandCompositor>(QStringLiteral("gnome-shell"),
                                                  QStringLiteral("gnome-shell"),
                                                  QStringList{QStringLiteral("--headless"),
                                                              QStringLiteral("--wayland"),
                                                              QStringLiteral("--no-x11"),
                                                              QStringLiteral("--virtual-monitor"),
                                                              QStringLiteral("1280x800"),
                                                              QStringLiteral("--wayland-display"),
                                                              QStringLiteral("wayland-test")},
                                                  environment,
                                                  runtime + QStringLiteral("/wayland-test"),
                                                  test::desktopDeadlineMs(),
                                                  shellAnswers);
}

qint64 GnomeSession::startClient(const QString &desktopFileName, const QString &title)
{
    return m_shell->startClient(desktopFileName, title);
}

int GnomeSession::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(process);
    process.start(program, arguments);
    // This is false also when the program could not be started, so -1 stands for that, for a run
    // over ten seconds and, below, for a crash.
    if (!process.waitForFinished(10000)) {
        stop(process);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace ombrel::test
