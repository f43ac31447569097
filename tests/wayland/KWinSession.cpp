#include "KWinSession.h"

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

constexpr int kStartTimeoutMs = 15000;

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
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin))
        throw std::runtime_error("could not copy kwin_wayland");
    const QString runtime = QString::fromStdString((m_folder.path() / "xdg").string());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_display = runtime + QStringLiteral("/wayland-test");

    m_compositor = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("wayland-org.kde.kwin.qpa"));
    m_compositor->setProcessEnvironment(environment);
    m_compositor->setStandardOutputFile(QProcess::nullDevice());
    m_compositor->setStandardErrorFile(QProcess::nullDevice());
    dieWithParent(*m_compositor);
    m_compositor->start(kwin,
                        {QStringLiteral("--virtual"),
                         QStringLiteral("--no-lockscreen"),
                         QStringLiteral("--socket"),
                         QStringLiteral("wayland-test")});
    if (!m_compositor->waitForStarted(kStartTimeoutMs))
        throw std::runtime_error("kwin_wayland did not start");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(m_display) || !scriptingAnswers()) {
        if (waited.elapsed() > kStartTimeoutMs || m_compositor->state() == QProcess::NotRunning) {
            stop(*m_compositor);
            throw std::runtime_error("kwin_wayland did not come up");
        }
        QThread::msleep(100);
    }
}

KWinSession::~KWinSession()
{
    for (auto &client : m_clients)
        stop(*client);
    stop(*m_compositor);
}

QString KWinSession::runtimeFolder() const
{
    const QString folder = QString::fromStdString((m_folder.path() / "runtime").string());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

qint64 KWinSession::startClient(const QString &desktopFileName, const QString &title)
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

} // namespace ombrel::test
