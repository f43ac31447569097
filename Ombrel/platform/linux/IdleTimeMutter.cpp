/*
 * Answers each query with the last D-Bus reply and, unless a call is still pending, starts the
 * next one. The reply handler writes the result into State, which it holds only weakly, so a reply
 * that arrives after the source is destroyed changes nothing.
 */
#include "platform/linux/IdleTimeMutter.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace ombrel::platform {

struct IdleTimeMutter::State
{
    std::optional<double> last;
    bool inFlight = false;
};

IdleTimeMutter::IdleTimeMutter(QDBusConnection bus)
    : m_bus(std::move(bus))
    , m_state(std::make_shared<State>())
{}

IdleTimeMutter::~IdleTimeMutter() = default;

std::optional<double> IdleTimeMutter::idleSeconds(double)
{
    if (!m_bus.isConnected())
        return std::nullopt;
    // One call at a time: while the Shell is slow, queries repeat the last value and no further
    // requests pile up.
    if (!m_state->inFlight) {
        m_state->inFlight = true;
        const QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                           QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                                           QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                           QStringLiteral("GetIdletime"));
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
        // The state outlives this source if the reply comes after it is gone.
        std::weak_ptr<State> state = m_state;
        QObject::connect(watcher,
                         &QDBusPendingCallWatcher::finished,
                         watcher,
                         [state](QDBusPendingCallWatcher *w) {
                             w->deleteLater();
                             const std::shared_ptr<State> s = state.lock();
                             if (!s)
                                 return;
                             // Cleared before the error check, since a failed call would otherwise
                             // block all later ones.
                             s->inFlight = false;
                             // An error drops the old value so that it is not reported as current.
                             // A good reply is in milliseconds: 90500 becomes 90.5.
                             const QDBusPendingReply<quint64> reply = *w;
                             if (reply.isError())
                                 s->last.reset();
                             else
                                 s->last = static_cast<double>(reply.value()) / 1000.0;
                         });
    }
    return m_state->last;
}

} // namespace ombrel::platform
