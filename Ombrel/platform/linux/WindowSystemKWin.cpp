/*
 * Follows and steers KWin's windows by having KWin run JavaScript that calls back over D-Bus.
 * Construction exports the callback object and then finds who owns the KWin name; that owner
 * decides which calls are accepted. The observer script is unloaded, loaded and started in a chain
 * of asynchronous calls, and its first Report turns the capabilities on. Each accepted Report
 * replaces the window list, from which the front application and the keys for commands are taken.
 * A command is a numbered script file that lives until a Done call, a timeout, a new KWin or the
 * destructor ends it.
 */
#include "platform/linux/WindowSystemKWin.h"

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/CompositorWindows.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace ombrel::platform {

namespace {

const QString kScripting = QStringLiteral("/Scripting");
const QString kScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString kObserverName = QStringLiteral("org.ombrel.Ombrel.observer");
// A report larger than this is not a window list but a flood.
constexpr qsizetype kReportCap = 1 << 20;
// A command script that never says it is done is unloaded after this long.
constexpr int kCommandTimeoutMs = 3000;

// A JSON text as a literal the script engine reads back as the same value. JSON allows two
// line separators inside strings that older engines refuse in literals.
QString literal(const QJsonValue &value)
{
    // QJsonDocument takes only an array or an object at its top, so the value is wrapped in an
    // array and the returned text ends in [0] to unwrap it: the string abc becomes ["abc"][0].
    // Quotes and backslashes in a window title come out escaped and cannot end the literal early.
    QString text =
        QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    text.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    text.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text + QStringLiteral("[0]");
}

// What both scripts share: the KWin 5 and 6 spellings, and the report of every window.
const char *const kPrelude = R"JS(
var ombrelApi6 = typeof workspace.windowList === "function";
function ombrelWindows() { return ombrelApi6 ? workspace.windowList() : workspace.clientList(); }
function ombrelActive() { return ombrelApi6 ? workspace.activeWindow : workspace.activeClient; }
function ombrelText(value) {
    if (value === undefined || value === null)
        return "";
    if (typeof value === "string")
        return value;
    if (value instanceof ArrayBuffer) {
        var bytes = new Uint8Array(value), text = "";
        for (var i = 0; i < bytes.length; ++i)
            text += String.fromCharCode(bytes[i]);
        return text;
    }
    return String(value);
}
function ombrelListed(w) { return w && (w.normalWindow || w.dialog); }
function ombrelReport() {
    var active = ombrelActive();
    var list = ombrelWindows().filter(ombrelListed).map(function (w) {
        return { key: ombrelText(w.internalId), desktop: ombrelText(w.desktopFileName),
                 cls: ombrelText(w.resourceClass), res: ombrelText(w.resourceName),
                 caption: ombrelText(w.caption), pid: w.pid || 0, minimized: !!w.minimized };
    });
    callDBus(ombrelService, ombrelPath, ombrelInterface, "Report",
             JSON.stringify({ active: ombrelListed(active) ? ombrelText(active.internalId) : "",
                              windows: list }));
}
)JS";

// Each signal sends the whole list again, so a report does not depend on the one before it.
// Windows present at the start are watched by the forEach, later ones through the added signal.
// The newer API has no minimise signals in the workspace list, so there they come from each
// window's minimizedChanged. The closing ombrelReport sends the first list without waiting for a
// change, and that report is what switches the capabilities on.
const char *const kObserver = R"JS(
function ombrelWatch(w) {
    if (!w)
        return;
    var signals = ["captionChanged", "desktopFileNameChanged", "minimizedChanged"];
    for (var i = 0; i < signals.length; ++i) {
        if (w[signals[i]] && typeof w[signals[i]].connect === "function")
            w[signals[i]].connect(ombrelReport);
    }
}
var ombrelSignals = ombrelApi6
    ? ["windowActivated", "windowAdded", "windowRemoved"]
    : ["clientActivated", "clientAdded", "clientRemoved", "clientMinimized", "clientUnminimized"];
for (var i = 0; i < ombrelSignals.length; ++i)
    workspace[ombrelSignals[i]].connect(ombrelReport);
workspace[ombrelApi6 ? "windowAdded" : "clientAdded"].connect(ombrelWatch);
ombrelWindows().forEach(ombrelWatch);
ombrelReport();
)JS";

// The function wrapper is what allows the early returns. For activateWindowOf the keys are a
// process id and a title; for the other actions they are internal window ids. The stacking order
// runs from bottom to top, so the last match wins: with order a, b, c and chosen a, b, the window
// b is activated. "unminimize" restores each chosen window, "activate" only the top one. Done is
// sent even when no id matched, but activateWindowOf sends it only once its window is found,
// leaving the timeout to end the wait.
const char *const kCommand = R"JS(
(function () {
    if (ombrelAction === "activateWindowOf") {
        // One window of ours, by process and title: KWin may not count it as a normal window.
        var finished = false;
        var matches = function (w) {
            return w && String(w.pid || 0) === ombrelKeys[0] && ombrelText(w.caption) === ombrelKeys[1];
        };
        var finish = function (w) {
            if (finished)
                return;
            finished = true;
            w.minimized = false;
            if (ombrelApi6)
                workspace.activeWindow = w;
            else
                workspace.activeClient = w;
            callDBus(ombrelService, ombrelPath, ombrelInterface, "Done", ombrelName);
        };
        var mapped = ombrelWindows().filter(matches);
        if (mapped.length > 0) {
            finish(mapped[mapped.length - 1]);
            return;
        }
        // Not mapped yet: the first such window to appear, until the script is unloaded.
        workspace[ombrelApi6 ? "windowAdded" : "clientAdded"].connect(function (w) {
            if (matches(w))
                finish(w);
        });
        return;
    }
    var chosen = ombrelWindows().filter(function (w) {
        return ombrelKeys.indexOf(ombrelText(w.internalId)) >= 0;
    });
    if (ombrelAction === "minimize" || ombrelAction === "unminimize") {
        chosen.forEach(function (w) { w.minimized = ombrelAction === "minimize"; });
    }
    if (ombrelAction === "unminimize" || ombrelAction === "activate") {
        // The one nearest the top of the stack, as the application was last seen.
        var order = workspace.stackingOrder || chosen, top = null;
        for (var i = 0; i < order.length; ++i) {
            if (chosen.indexOf(order[i]) >= 0)
                top = order[i];
        }
        if (top === null && chosen.length > 0)
            top = chosen[chosen.length - 1];
        if (top !== null) {
            top.minimized = false;
            if (ombrelApi6)
                workspace.activeWindow = top;
            else
                workspace.activeClient = top;
        }
    }
    callDBus(ombrelService, ombrelPath, ombrelInterface, "Done", ombrelName);
})();
)JS";

// Defines the names that ombrelReport and the Done calls read, so this text has to come first in a
// script. Both scripts are given our connection's unique bus name as the service, so the calls
// come back to this process even if a second one is running.
QString header(const QString &service)
{
    return QStringLiteral(
               "var ombrelService = %1;\nvar ombrelPath = %2;\nvar ombrelInterface = %3;\n")
        .arg(literal(service),
             literal(QString::fromLatin1(WindowSystemKWin::kObjectPath)),
             literal(QStringLiteral("org.ombrel.KWinBridge1")));
}

// Only builds the message; the caller appends the arguments in the order KWin expects and sends
// it.
QDBusMessage scriptingCall(const QString &method)
{
    return QDBusMessage::createMethodCall(
        QString::fromLatin1(WindowSystemKWin::kService), kScripting, kScriptingInterface, method);
}

// Writes a script where only we can change it before KWin reads it.
bool writeScript(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and renames it on commit, so KWin finds a complete
    // script at the path or none of the new text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write is remembered by QSaveFile and makes commit() return false, so the result is
    // not tested here.
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

QString WindowSystemKWin::observerScript(const QString &service)
{
    // The observer calls ombrelReport as it loads, so the header's variables must have their
    // values by then.
    return header(service) + QString::fromUtf8(kPrelude) + QString::fromUtf8(kObserver);
}

QString WindowSystemKWin::commandScript(const QString &service,
                                        const QString &name,
                                        const QString &action,
                                        const QStringList &keys)
{
    // The values go in through one arg() call, which replaces the markers in a single pass. With
    // chained calls, a window title containing %3 would itself be filled in.
    return header(service) +
           QStringLiteral("var ombrelName = %1;\nvar ombrelAction = %2;\nvar ombrelKeys = %3;\n")
               .arg(literal(name), literal(action), literal(QJsonArray::fromStringList(keys))) +
           QString::fromUtf8(kPrelude) + QString::fromUtf8(kCommand);
}

WindowSystemKWin::WindowSystemKWin(QDBusConnection bus,
                                   const AppIdentityResolver &resolver,
                                   QString scriptFolder)
    : m_bus(std::move(bus))
    , m_resolver(resolver)
    , m_scriptFolder(std::move(scriptFolder))
{
    // Each early return in here leaves m_reporting false for good, so the object stays usable but
    // offers no capabilities and sends no commands.
    if (!m_bus.isConnected())
        return;
    if (!QDir().mkpath(m_scriptFolder) ||
        !QFile::setPermissions(m_scriptFolder,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    // Exported before any script is loaded, so the observer's first report finds its object. Only
    // the slots marked Q_SCRIPTABLE can be called from the bus.
    if (!m_bus.registerObject(
            QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportScriptableSlots))
        return;
    // Watching starts before the owner is asked for, so a KWin that appears in between is not
    // missed.
    m_watcher = new QDBusServiceWatcher(
        QString::fromLatin1(kService), m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher,
            &QDBusServiceWatcher::serviceOwnerChanged,
            this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // A restarted KWin has forgotten our script.
                forget();
                // Empty when KWin has left the bus; the observer is then loaded when the next
                // owner appears.
                m_owner = newOwner;
                if (!m_owner.isEmpty())
                    loadObserver();
            });
    lookUpCompositor();
}

WindowSystemKWin::~WindowSystemKWin()
{
    if (m_loaded)
        unload(kObserverName);
    // A copy of the names, because finishCommand takes entries out of the hash during the loop.
    const QStringList running = m_commands.keys();
    for (const QString &name : running)
        finishCommand(name);
    if (m_bus.isConnected())
        m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
}

// The service watcher tells of changes only, so a KWin that was already running has to be asked
// for. Without an owner the bus answers with an error, and the watcher is left to report a later
// start.
void WindowSystemKWin::lookUpCompositor()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("GetNameOwner"));
    call << QString::fromLatin1(kService);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QString> reply = *w;
        // The watcher may have heard of an owner first; it is the newer word.
        if (reply.isError() || !m_owner.isEmpty())
            return;
        m_owner = reply.value();
        loadObserver();
    });
}

void WindowSystemKWin::loadObserver()
{
    const QString path = m_scriptFolder + QStringLiteral("/kwin-observer.js");
    if (!writeScript(path, observerScript(m_bus.baseService())))
        return;
    // Kept to tell whether KWin was replaced while a call was under way. If the owner goes from
    // :1.20 to :1.45, the replies meant for :1.20 are dropped, as the watcher has by then started
    // a new chain for :1.45.
    const QString owner = m_owner;
    // A copy left loaded by an earlier run would make the load fail.
    QDBusMessage unloadCall = scriptingCall(QStringLiteral("unloadScript"));
    unloadCall << kObserverName;
    auto *unloading = new QDBusPendingCallWatcher(m_bus.asyncCall(unloadCall), this);
    connect(unloading,
            &QDBusPendingCallWatcher::finished,
            this,
            [this, path, owner](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                // Whether the unload succeeded is not examined: it also fails in the ordinary case
                // where no earlier copy was loaded.
                if (owner != m_owner)
                    return;
                QDBusMessage load = scriptingCall(QStringLiteral("loadScript"));
                load << path << kObserverName;
                auto *loading = new QDBusPendingCallWatcher(m_bus.asyncCall(load), this);
                connect(loading,
                        &QDBusPendingCallWatcher::finished,
                        this,
                        [this, owner](QDBusPendingCallWatcher *l) {
                            l->deleteLater();
                            const QDBusPendingReply<int> id = *l;
                            // A load can fail without a D-Bus error, in which case the id is
                            // negative.
                            if (owner != m_owner || id.isError() || id.value() < 0)
                                return;
                            // From here on the destructor has a script to unload.
                            m_loaded = true;
                            // Loading alone does not run a script. The reply is not awaited; the
                            // first Report shows that the observer runs.
                            m_bus.send(scriptingCall(QStringLiteral("start")));
                        });
            });
}

// Returns to the state before the first report: capabilities are empty again, and the next report
// counts as a first one. Commands are dropped without the unload call finishCommand would make,
// since the KWin that held them is gone.
void WindowSystemKWin::forget()
{
    m_owner.clear();
    m_loaded = false;
    m_reporting = false;
    m_windows.clear();
    m_activeKey.clear();
    const bool hadFront = m_front.has_value();
    m_front.reset();
    const QStringList running = m_commands.keys();
    for (const QString &name : running) {
        m_commands.take(name)->deleteLater();
        QFile::remove(m_scriptFolder + u'/' + name + QStringLiteral(".js"));
    }
    // Sent last, so that a slot which asks for the front application or the capabilities sees the
    // cleared state.
    if (hadFront)
        Q_EMIT applicationActivated();
}

// The bus fills in the sender's unique name, so a caller cannot choose it. While the owner is
// unknown every call is refused, and so is a direct call from within this process, which has no
// D-Bus message.
bool WindowSystemKWin::fromCompositor() const
{
    return calledFromDBus() && !m_owner.isEmpty() && message().service() == m_owner;
}

// Builds the new list aside and swaps it in only after the text has parsed, so a refused or
// malformed report leaves the last state standing.
void WindowSystemKWin::Report(const QString &json)
{
    if (!fromCompositor() || json.size() > kReportCap)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject report = document.object();
    std::vector<Window> windows;
    // Qt's JSON getters give an empty or zero value for a field that is absent or of another type.
    // A report without "windows" therefore empties the list.
    for (const QJsonValue &value : report.value(u"windows").toArray()) {
        const QJsonObject w = value.toObject();
        Window window;
        window.key = w.value(u"key").toString();
        window.caption = w.value(u"caption").toString();
        window.minimized = w.value(u"minimized").toBool();
        WindowFacts facts;
        facts.kdeDesktopFile = w.value(u"desktop").toString();
        facts.wmClassClass = w.value(u"cls").toString();
        facts.wmClassInstance = w.value(u"res").toString();
        // JSON numbers arrive as doubles, and converting one that does not fit an integer is
        // undefined, so the range is tested before the cast: 1234 stays 1234, while -1 and 5000000
        // become 0.
        const double pid = w.value(u"pid").toDouble();
        facts.pid = pid > 0 && pid < 4194304 ? static_cast<qint64>(pid) : 0;
        window.application = m_resolver.resolve(facts);
        // A window without a key could not be named in a command, and an empty active key already
        // means that no listed window is active.
        if (!window.key.isEmpty())
            windows.push_back(std::move(window));
    }
    m_windows = std::move(windows);
    m_activeKey = report.value(u"active").toString();
    // Stays empty when no window is active or the active one has no application.
    std::optional<RunningApplication> front;
    for (const Window &window : m_windows) {
        if (!m_activeKey.isEmpty() && window.key == m_activeKey)
            front = window.application;
    }
    // The first report is announced even if the front application is still empty, because the
    // capabilities have just changed.
    const bool started = !m_reporting;
    m_reporting = true;
    const bool changed = front != m_front;
    m_front = std::move(front);
    if (changed || started)
        Q_EMIT applicationActivated();
    Q_EMIT reported();
}

void WindowSystemKWin::Done(const QString &script)
{
    // A Done that arrives after the timeout has ended its command finds no entry and is ignored.
    if (!fromCompositor() || !m_commands.contains(script))
        return;
    finishCommand(script);
}

// Common end of a command, reached from Done, from the timeout and from the destructor. take()
// gives null for a name that is no longer listed, so a second call finds no timer to delete.
void WindowSystemKWin::finishCommand(const QString &name)
{
    if (QTimer *timer = m_commands.take(name))
        timer->deleteLater();
    unload(name);
    // KWin reads the file when the script starts, so it stays until the script is done.
    QFile::remove(m_scriptFolder + u'/' + name + QStringLiteral(".js"));
}

WindowSystem::Capabilities WindowSystemKWin::capabilities() const
{
    if (!m_reporting)
        return {};
    return Capability::observeFrontApplication | Capability::hideApplications |
           Capability::activateOwnWindows;
}

std::optional<RunningApplication> WindowSystemKWin::frontApplication() const
{
    return m_front;
}

std::vector<RunningApplication> WindowSystemKWin::runningApplications() const
{
    return applicationsOf(m_windows);
}

void WindowSystemKWin::hide(const QString &id)
{
    runCommand(QStringLiteral("minimize"), id);
}

void WindowSystemKWin::unhide(const QString &id)
{
    runCommand(QStringLiteral("unminimize"), id);
}

// Unlike unhide, this leaves the application's other minimised windows as they are.
void WindowSystemKWin::activate(const QString &id)
{
    runCommand(QStringLiteral("activate"), id);
}

void WindowSystemKWin::activateOwnWindow(const QWindow &window)
{
    activateWindowOf(QCoreApplication::applicationPid(), window.title());
}

void WindowSystemKWin::activateWindowOf(qint64 pid, const QString &title)
{
    // The script reads a window without a process id as 0, so asking for 0 would match such
    // windows.
    if (!m_reporting || pid <= 0)
        return;
    // The id travels as text because the keys are a list of strings; the script turns the window's
    // pid into a string before comparing.
    runScript(QStringLiteral("activateWindowOf"), {QString::number(pid), title});
}

// Starts the application from its desktop entry without KWin's help, so it works before the first
// report too. An id without an entry gives false.
bool WindowSystemKWin::open(const QString &id)
{
    const DesktopEntry *entry = m_resolver.entries().byId(id);
    return entry != nullptr && entry->launch();
}

// Turns an application id into the keys of its windows in the last report; an application with
// three windows gives three keys and one script. Without a match no script is written.
void WindowSystemKWin::runCommand(const QString &action, const QString &id)
{
    if (!m_reporting)
        return;
    QStringList keys;
    for (const Window &window : m_windows) {
        if (window.application && window.application->id == id)
            keys.append(window.key);
    }
    if (!keys.isEmpty())
        runScript(action, keys);
}

void WindowSystemKWin::runScript(const QString &action, const QStringList &keys)
{
    // The first command is number 1, and a number is not used again by this object, so a late Done
    // or timeout cannot end a newer command.
    const QString name = QStringLiteral("org.ombrel.Ombrel.command%1").arg(++m_nextCommand);
    const QString path = m_scriptFolder + u'/' + name + QStringLiteral(".js");
    if (!writeScript(path, commandScript(m_bus.baseService(), name, action, keys)))
        return;
    auto *timeout = new QTimer(this);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, [this, name] { finishCommand(name); });
    timeout->start(kCommandTimeoutMs);
    // Entered before the load is sent, so that Done finds the command. If the load fails, the
    // timer still removes the entry and the file.
    m_commands.insert(name, timeout);
    QDBusMessage load = scriptingCall(QStringLiteral("loadScript"));
    load << path << name;
    auto *loading = new QDBusPendingCallWatcher(m_bus.asyncCall(load), this);
    connect(loading, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<int> loaded = *w;
        if (!loaded.isError() && loaded.value() >= 0)
            m_bus.send(scriptingCall(QStringLiteral("start")));
    });
}

void WindowSystemKWin::unload(const QString &name)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = scriptingCall(QStringLiteral("unloadScript"));
    call << name;
    m_bus.send(call);
}

} // namespace ombrel::platform
