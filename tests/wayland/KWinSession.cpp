/*
 * Runs KWin as a virtual Wayland compositor from a copy of its binary and starts test clients in
 * it. missingProgram tells beforehand what is lacking; the constructor copies the binary, prepares
 * the environment and passes both to WaylandCompositor with scriptingAnswers as the readiness
 * check.
 */
#include "KWinSession.h"
#include "DesktopDeadline.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace ombrel::test {

namespace {

// The script need not exist: a reply that it is not loaded still shows that the scripting service
// is up. An error, or no reply within two seconds, gives false.
bool scriptingAnswers()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                                       QStringLiteral("/Scripting"),
                                                       QStringLiteral("org.kde.kwin.Scripting"),
                                                       QStringLiteral("isScriptLoaded"));
    call << QStringLiteral("none");
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 2000).type() ==
           QDBusMessage::ReplyMessage;
}

} // namespace

QString KWinSession::missingProgram()
{
    // The path is fixed, not searched for, because the constructor copies from this very path.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/kwin_wayland")))
        return QStringLiteral("kwin_wayland");
    if (!QDBusConnection::sessionBus().isConnected())
        return QStringLiteral("a session bus");
    if (!QFileInfo::exists(QStringLiteral(OMBREL_WAYLAND_TEST_CLIENT)))
        return QStringLiteral("the test client");
    return {};
}

KWinSession::KWinSession()
{
    // The installed binary carries a file capability that a container's bounding set may lack,
    // which makes exec fail; a copy has none. KWin needs its own name to find its platform.
    const QString bin = QString::fromStdString((m_folder.path() / "bin").string());
    QDir().mkpath(bin);
    const QString kwin = bin + QStringLiteral("/kwin_wayland");
    // QFile::copy keeps the permissions, so the copy can be executed, and it fails rather than
    // overwrite an existing file.
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin))
        throw std::runtime_error("could not copy kwin_wayland");
    const QString runtime = privateFolder(m_folder, "xdg");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Leaves out any display of the desktop the test runs in. The changes touch only this copy,
    // not the test's own environment.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("wayland-org.kde.kwin.qpa"));
    m_compositor =
        std::make_unique<WaylandCompositor>(QStringLiteral("kwin_wayland"),
                                            kwin,
                                            QStringList{QStringLiteral("--virtual"),
                                                        QStringLiteral("--no-lockscreen"),
                                                        QStringLiteral("--socket"),
                                                        QStringLiteral("wayland-test")},
                                            environment,
                                            runtime + QStringLiteral("/wayland-test"),
                                            test::desktopDeadlineMs(),
                                            scriptingAnswers);
}

QString KWinSession::runtimeFolder() const
{
    // A different folder from the "xdg" one, where KWin's socket is.
    return privateFolder(m_folder, "runtime");
}

qint64 KWinSession::startClient(const QString &desktopFileName, const QString &title)
{
    return m_compositor->startClient(desktopFileName, title);
}

} // namespace ombrel::test
