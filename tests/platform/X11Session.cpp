/*
 * Starts Xvfb on a display of its own, optionally puts openbox in charge of it, and drives it
 * through command-line tools run as child processes. The constructor reads the display name first,
 * because environment() hands it to the manager, the clients and the tools. Queries go through
 * run() and parse the text that wmctrl, xdotool or xprop prints, and the waiting methods repeat
 * such queries until a condition holds or a deadline passes. Starting and running programs throws
 * on failure, while most waits report a timeout in their result.
 */
#include "X11Session.h"

#include "ChildProcess.h"
#include "DesktopDeadline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ombrel::test {

namespace {

// How long an activation may take before it is taken as dropped and asked again.
constexpr int kActivateAgainMs = 1000;

// Being noreturn lets waitForWindow() end in this call without returning a value.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

} // namespace

// Gives the first program not found on the search path, or a null string when all are there. It is
// static, so it can be asked before a session exists.
QString X11Session::missingProgram()
{
    for (const char *program :
         {"Xvfb", "openbox", "xdotool", "xprop", "touch", "xlogo", "xeyes", "xcalc", "wmctrl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    }
    return {};
}

// A failure throws out of the constructor, so the destructor does not run; the QProcess members
// already made then kill their processes as they are destroyed.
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
    if (!m_server->waitForStarted(desktopDeadlineMs()))
        fail(QStringLiteral("Xvfb did not start"));
    QByteArray number;
    // The number can arrive in pieces: for display 12 a read may give "1" and the next "2\n". Only
    // the newline shows that it is complete.
    while (!number.contains('\n')) {
        if (!m_server->waitForReadyRead(desktopDeadlineMs()))
            fail(QStringLiteral("Xvfb did not report its display"));
        number += m_server->readAllStandardOutput();
    }
    m_display = u':' + QString::fromLatin1(number.trimmed());
    // m_windowManager stays null from here on, which the destructor, stopClients() and
    // waitForWindow() check for.
    if (manager == Manager::none)
        return;

    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment());
    // Standard error is left readable, since waitForWindow() puts it in its failure message.
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    // openbox runs its start-up command once it has taken over the display and entered its
    // event loop; a client mapped earlier may have its request dropped.
    const QString ready = QString::fromStdString((m_folder.path() / "openbox-ready").string());
    m_windowManager->start(QStringLiteral("openbox"),
                           {QStringLiteral("--sm-disable"),
                            QStringLiteral("--startup"),
                            QStringLiteral("touch ") + ready});
    if (!m_windowManager->waitForStarted(desktopDeadlineMs()))
        fail(QStringLiteral("openbox did not start"));
    const bool managing = QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(ready) || m_windowManager->state() == QProcess::NotRunning;
        },
        desktopDeadlineMs());
    // The wait also ends when openbox exits early, so only the marker file tells a start from a
    // failure.
    if (!managing || !QFileInfo::exists(ready))
        fail(QStringLiteral("openbox did not manage the display"));
}

// Stops in reverse order of starting: clients lose their connection when the server goes, so the
// server is last.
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

// Returns once the process runs, which may be before its window exists; waitForWindow() covers the
// rest. A client joins m_clients only after it has started.
void X11Session::startClient(const QString &program, const QStringList &arguments)
{
    auto client = std::make_unique<QProcess>();
    client->setProcessEnvironment(environment());
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QProcess::nullDevice());
    client->start(program, arguments);
    if (!client->waitForStarted(desktopDeadlineMs()))
        fail(program + QStringLiteral(" did not start"));
    m_clients.push_back(std::move(client));
}

bool X11Session::stopClients()
{
    for (auto &client : m_clients)
        stop(*client);
    m_clients.clear();
    if (!m_windowManager)
        return true;
    // A client's windows go once the server has read the end of its connection and the manager
    // has taken them off its client list: until then the list still names them. Qt marks every
    // window of this process with its pid; the clients' windows carry another or none.
    const QString own = QString::number(QCoreApplication::applicationPid());
    return QTest::qWaitFor(
        [&] {
            // The third column is the pid: "0x01200003 0 4242 host Title" gives "4242" at index 2
            // once runs of spaces are collapsed. An empty list passes as well.
            const QStringList lines = run(QStringLiteral("wmctrl"), {QStringLiteral("-lp")})
                                          .split(u'\n', Qt::SkipEmptyParts);
            return std::all_of(lines.begin(), lines.end(), [&](const QString &line) {
                return line.simplified().section(u' ', 2, 2) == own;
            });
        },
        desktopDeadlineMs());
}

// Throws when the program cannot start, crashes or outlasts the deadline. A nonzero exit code does
// not throw, so a search without matches can come back as empty output. The wait blocks without
// running this thread's event loop.
QString X11Session::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(desktopDeadlineMs()) ||
        process.exitStatus() != QProcess::NormalExit)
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
        // For "0x02600001 0 xlogo.XLogo host title" the part after the last dot is "XLogo",
        // compared with case. The size check drops the empty piece after the final newline.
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

// Two or more matches keep it waiting just as none does, so first() is taken only from a list of
// exactly one.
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

bool X11Session::activate(const QString &window, const std::function<bool()> &inFront)
{
    // Base 0 reads both notations: "0x1a" and "26" give the same number.
    const unsigned long long id = window.trimmed().toULongLong(nullptr, 0);
    const std::function<bool()> done = inFront ? inFront : [this, id] {
        return activeWindow() == id;
    };
    QDeadlineTimer deadline(desktopDeadlineMs());
    do {
        // xdotool waits until the manager reports the window active; a request the manager
        // dropped would keep it waiting, so it is given a while and then asked again.
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment());
        xdotool.setStandardOutputFile(QProcess::nullDevice());
        xdotool.setStandardErrorFile(QProcess::nullDevice());
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        const bool active = xdotool.waitForFinished(kActivateAgainMs);
        if (!active) {
            // The process has to be ended and waited for before the QProcess goes out of scope at
            // the end of this round.
            xdotool.kill();
            xdotool.waitForFinished();
        }
        // xdotool finishing is not enough, as its exit code is not looked at; the condition itself
        // decides. The deadline is checked only after a whole round, so there is at least one
        // attempt and the last may run past it.
        if (active && QTest::qWaitFor(done, kActivateAgainMs))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

// Empty or unreadable output converts to 0.
unsigned long long X11Session::activeWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
        .trimmed()
        .toULongLong(nullptr, 0);
}

QString X11Session::waitForWindow(const QString &wmClass)
{
    QStringList windows;
    const bool found = QTest::qWaitFor(
        [&] {
            windows = managedWindows(wmClass);
            return !windows.isEmpty();
        },
        desktopDeadlineMs());
    if (found)
        return windows.first();
    QString clients;
    // Adds each client's state as a number, where 0 is not running, 1 starting and 2 running:
    // "xlogo 0" points to a client that has already exited.
    for (const auto &client : m_clients)
        clients += client->program() + u' ' + QString::number(client->state()) + u' ';
    fail(QStringLiteral("no window of class ") + wmClass + QStringLiteral(" on ") + m_display +
         QStringLiteral("; managed: ") + run(QStringLiteral("wmctrl"), {QStringLiteral("-lx")}) +
         QStringLiteral("; clients: ") + clients + QStringLiteral("; openbox: ") +
         (m_windowManager ? QString::number(m_windowManager->state()) + u' ' +
                                QString::fromLocal8Bit(m_windowManager->readAllStandardError())
                          : QStringLiteral("not started")));
}

} // namespace ombrel::test
