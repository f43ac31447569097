#pragma once

#include "platform/IdleSource.h"

#include <QDBusConnection>

#include <memory>
#include <optional>

namespace ombrel::platform {

// Idle time from Mutter's idle monitor (GNOME, Wayland and X11 alike), which measures it
// itself. Each question sends one asynchronous request and answers with the last reply, so
// the heartbeat never waits on the Shell; a reply is at most one beat old.
class IdleTimeMutter final : public IdleSource
{
public:
    explicit IdleTimeMutter(QDBusConnection bus);
    IdleTimeMutter(const IdleTimeMutter &) = delete;
    IdleTimeMutter &operator=(const IdleTimeMutter &) = delete;
    ~IdleTimeMutter() override;

    // None until the first reply, and after a failed one.
    [[nodiscard]] std::optional<double> idleSeconds(double threshold) override;

private:
    struct State;
    QDBusConnection m_bus;
    std::shared_ptr<State> m_state;
};

} // namespace ombrel::platform
