#include "X11Session.h"

#include "ChildProcess.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <chrono>
#include <stdexcept>
#include <string>

namespace ombrel::test {

namespace {

constexpr int kStartTimeoutMs = 15000;

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

} // namespace

QString X11Session::missingProgram()
{
    for (const char *program :
         {"Xvfb", "openbox", "xdotool", "xprop", "touch", "xlogo", "xeyes", "xcalc", "wmctrl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    }
    return {};
}

X11Session::X11Session(Manager manager)
{
    // Xvfb picks a free display itself and writes its number to the descriptor given.
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"),
                     QStringLiteral("1"),
                     QStringLiteral("-screen"),
                     QStringLiteral("0"),
                     QStringLiteral("1024x768x24"),
                     QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    if (!m_server->waitForStarted(kStartTimeoutMs))
        fail(QStringLiteral("Xvfb did not start"));
    QByteArray number;
    while (!number.contains('\n')) {
        if (!m_server->waitForReadyRead(kStartTimeoutMs))
            fail(QStringLiteral("Xvfb did not report its display"));
        number += m_server->readAllStandardOutput();
    }
    m_display = u':' + QString::fromLatin1(number.trimmed());
    if (manager == Manager::none)
        return;

    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment());
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    // openbox runs its start-up command once it has taken over the display and entered its
    // event loop; a client mapped earlier may have its request dropped.
    const QString ready = QString::fromStdString((m_folder.path() / "openbox-ready").string());
    m_windowManager->start(QStringLiteral("openbox"),
                           {QStringLiteral("--sm-disable"),
                            QStringLiteral("--startup"),
                            QStringLiteral("touch ") + ready});
    if (!m_windowManager->waitForStarted(kStartTimeoutMs))
        fail(QStringLiteral("openbox did not start"));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (!QFileInfo::exists(ready)) {
        if (std::chrono::steady_clock::now() > deadline ||
            m_windowManager->state() == QProcess::NotRunning)
            fail(QStringLiteral("openbox did not manage the display"));
        QThread::msleep(20);
    }
}

X11Session::~X11Session()
{
    for (auto &client : m_clients)
        stop(*client);
    if (m_windowManager)
        stop(*m_windowManager);
    if (m_server)
        stop(*m_server);
}

QProcessEnvironment X11Session::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return environment;
}

void X11Session::startClient(const QString &program, const QStringList &arguments)
{
    auto client = std::make_unique<QProcess>();
    client->setProcessEnvironment(environment());
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QProcess::nullDevice());
    client->start(program, arguments);
    if (!client->waitForStarted(kStartTimeoutMs))
        fail(program + QStringLiteral(" did not start"));
    m_clients.push_back(std::move(client));
}

QString X11Session::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(kStartTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        fail(program + QStringLiteral(" did not finish"));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList X11Session::managedWindows(const QString &wmClass)
{
    // wmctrl lists only the windows the manager took on, with their "instance.class".
    QStringList windows;
    const QStringList lines = run(QStringLiteral("wmctrl"), {QStringLiteral("-lx")}).split(u'\n');
    for (const QString &line : lines) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 3 && fields[2].section(u'.', -1) == wmClass)
            windows.append(fields[0]);
    }
    return windows;
}

QStringList X11Session::visibleWindows(const QStringList &criteria)
{
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria)
        .split(u'\n', Qt::SkipEmptyParts);
}

QString X11Session::waitForVisibleWindow(const QString &namePattern, int timeoutMs)
{
    QStringList windows;
    const bool found = QTest::qWaitFor(
        [&] {
            windows = visibleWindows({QStringLiteral("--name"), namePattern});
            return windows.size() == 1;
        },
        timeoutMs);
    return found ? windows.first() : QString();
}

QString X11Session::property(const QString &window, const QString &name)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
}

QString X11Session::waitForWindow(const QString &wmClass)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    for (;;) {
        const QStringList windows = managedWindows(wmClass);
        if (!windows.isEmpty())
            return windows.first();
        if (std::chrono::steady_clock::now() > deadline) {
            QString clients;
            for (const auto &client : m_clients)
                clients += client->program() + u' ' + QString::number(client->state()) + u' ';
            fail(QStringLiteral("no window of class ") + wmClass + QStringLiteral(" on ") +
                 m_display + QStringLiteral("; managed: ") +
                 run(QStringLiteral("wmctrl"), {QStringLiteral("-lx")}) +
                 QStringLiteral("; clients: ") + clients + QStringLiteral("; openbox: ") +
                 (m_windowManager
                      ? QString::number(m_windowManager->state()) + u' ' +
                            QString::fromLocal8Bit(m_windowManager->readAllStandardError())
                      : QStringLiteral("not started")));
        }
        QThread::msleep(50);
    }
}

} // namespace ombrel::test
