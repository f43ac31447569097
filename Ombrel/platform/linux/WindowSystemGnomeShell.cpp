#include "platform/linux/WindowSystemGnomeShell.h"

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/CompositorWindows.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace ombrel::platform {

namespace {

constexpr int kRetryMs = 2000;
// How long a window that is to be activated may take to be listed.
constexpr int kPendingActivationMs = 3000;

QDBusMessage bridgeCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(WindowSystemGnomeShell::kService),
                                          QString::fromLatin1(WindowSystemGnomeShell::kObjectPath),
                                          QString::fromLatin1(WindowSystemGnomeShell::kInterface),
                                          method);
}

} // namespace

WindowSystemGnomeShell::WindowSystemGnomeShell(QDBusConnection bus,
                                               const AppIdentityResolver &resolver)
    : m_bus(std::move(bus))
    , m_resolver(resolver)
{
    if (!m_bus.isConnected())
        return;
    // The bus delivers only signals sent by the current owner of the Shell's name.
    m_bus.connect(QString::fromLatin1(kService),
                  QString::fromLatin1(kObjectPath),
                  QString::fromLatin1(kInterface),
                  QStringLiteral("Changed"),
                  this,
                  SLOT(changed()));
    // A Shell that starts (again) has loaded the extension afresh.
    m_bus.connect(QStringLiteral("org.freedesktop.DBus"),
                  QStringLiteral("/org/freedesktop/DBus"),
                  QStringLiteral("org.freedesktop.DBus"),
                  QStringLiteral("NameOwnerChanged"),
                  QStringList{QString::fromLatin1(kService)},
                  QString(),
                  this,
                  SLOT(changed()));
    // The extension comes late after the Shell starts, and goes while the screen is locked.
    m_retry = new QTimer(this);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &WindowSystemGnomeShell::refresh);
    m_retry->start();
    m_pendingExpiry = new QTimer(this);
    m_pendingExpiry->setSingleShot(true);
    m_pendingExpiry->setInterval(kPendingActivationMs);
    connect(m_pendingExpiry, &QTimer::timeout, this, [this] { m_pending.reset(); });
    refresh();
}

void WindowSystemGnomeShell::changed()
{
    refresh();
}

void WindowSystemGnomeShell::refresh()
{
    if (m_inFlight) {
        m_again = true;
        return;
    }
    m_inFlight = true;
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(bridgeCall(QStringLiteral("ListWindows"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_inFlight = false;
        const QDBusMessage reply = w->reply();
        const bool wasAnswering = m_answering;
        const std::optional<RunningApplication> previous = m_front;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != u"ua(ussssub)") {
            m_answering = false;
            m_windows.clear();
            m_front.reset();
        } else {
            m_answering = true;
            const quint32 focused = reply.arguments().at(0).toUInt();
            const QDBusArgument list = reply.arguments().at(1).value<QDBusArgument>();
            std::vector<Window> windows;
            std::optional<RunningApplication> front;
            list.beginArray();
            while (!list.atEnd()) {
                Window window;
                WindowFacts facts;
                QString gtkId;
                quint32 pid = 0;
                list.beginStructure();
                list >> window.sequence >> facts.kdeDesktopFile >> gtkId >> facts.wmClassClass >>
                    window.title >> pid >> window.minimized;
                list.endStructure();
                facts.gtkApplicationId = gtkId;
                facts.wmClassInstance = facts.wmClassClass;
                facts.pid = pid;
                window.pid = pid;
                window.application = m_resolver.resolve(facts);
                if (window.sequence != 0 && window.sequence == focused)
                    front = window.application;
                windows.push_back(std::move(window));
            }
            list.endArray();
            m_windows = std::move(windows);
            m_front = std::move(front);
        }
        if (m_answering)
            m_retry->stop();
        else
            m_retry->start();
        if (m_front != previous || m_answering != wasAnswering)
            Q_EMIT applicationActivated();
        activatePending();
        Q_EMIT listed();
        if (m_again) {
            m_again = false;
            refresh();
        }
    });
}

WindowSystem::Capabilities WindowSystemGnomeShell::capabilities() const
{
    if (!m_answering)
        return {};
    return Capability::observeFrontApplication | Capability::hideApplications |
           Capability::activateOwnWindows;
}

void WindowSystemGnomeShell::setNeedsNewSession(bool needs)
{
    m_needsNewSession = needs;
    // The status line is read again on this.
    Q_EMIT applicationActivated();
}

QString WindowSystemGnomeShell::setupNote() const
{
    if (m_answering || !m_needsNewSession)
        return {};
    return QStringLiteral("Log out and back in once to start tracking");
}

std::optional<RunningApplication> WindowSystemGnomeShell::frontApplication() const
{
    return m_front;
}

std::vector<RunningApplication> WindowSystemGnomeShell::runningApplications() const
{
    return applicationsOf(m_windows);
}

std::vector<quint32> WindowSystemGnomeShell::windowsOf(const QString &id) const
{
    std::vector<quint32> sequences;
    for (const Window &window : m_windows) {
        if (window.application && window.application->id == id)
            sequences.push_back(window.sequence);
    }
    return sequences;
}

bool WindowSystemGnomeShell::setMinimized(const QString &id, bool minimized)
{
    const std::vector<quint32> sequences = windowsOf(id);
    if (sequences.empty())
        return false;
    QDBusMessage call = bridgeCall(QStringLiteral("SetMinimized"));
    call << QVariant::fromValue(QList<uint>(sequences.begin(), sequences.end())) << minimized;
    m_bus.asyncCall(call);
    return true;
}

void WindowSystemGnomeShell::hide(const QString &id)
{
    setMinimized(id, true);
}

void WindowSystemGnomeShell::unhide(const QString &id)
{
    if (setMinimized(id, false))
        activate(id);
}

void WindowSystemGnomeShell::activate(const QString &id)
{
    const std::vector<quint32> sequences = windowsOf(id);
    if (sequences.empty())
        return;
    QDBusMessage call = bridgeCall(QStringLiteral("Activate"));
    call << sequences.back();
    m_bus.asyncCall(call);
}

void WindowSystemGnomeShell::activateOwnWindow(const QWindow &window)
{
    activateWindowOf(QCoreApplication::applicationPid(), window.title());
}

void WindowSystemGnomeShell::activateWindowOf(qint64 pid, const QString &title)
{
    if (!m_answering || pid <= 0)
        return;
    m_pending = PendingActivation{pid, title};
    m_pendingExpiry->start();
    activatePending();
    // A window shown a moment ago may not be listed yet.
    if (m_pending)
        refresh();
}

void WindowSystemGnomeShell::activatePending()
{
    if (!m_pending)
        return;
    const auto found = std::find_if(m_windows.rbegin(), m_windows.rend(), [&](const Window &w) {
        return w.pid == m_pending->pid && w.title == m_pending->title;
    });
    if (found == m_windows.rend())
        return;
    m_pending.reset();
    m_pendingExpiry->stop();
    QDBusMessage call = bridgeCall(QStringLiteral("Activate"));
    call << found->sequence;
    m_bus.asyncCall(call);
}

bool WindowSystemGnomeShell::open(const QString &id)
{
    const DesktopEntry *entry = m_resolver.entries().byId(id);
    return entry != nullptr && entry->launch();
}

} // namespace ombrel::platform
