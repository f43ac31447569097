#pragma once

#include "platform/IdleSource.h"

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::platform {

// Idle time on a Wayland compositor that offers ext-idle-notify-v1 (KWin), over a Wayland
// connection of its own. The compositor only says "no input for T" and "input again", so this
// asks to be told at the caller's threshold: the answer is the threshold plus the time since
// the compositor said so, and 0 before. A notification starts counting when it is made, so
// idleness that began before it is not seen.
class IdleTimeExtIdleNotify final : public IdleSource
{
public:
    // None when there is no compositor at `display` (WAYLAND_DISPLAY when empty) or it does
    // not offer the protocol and a seat.
    [[nodiscard]] static std::unique_ptr<IdleTimeExtIdleNotify> connect(const QString &display);

    IdleTimeExtIdleNotify(const IdleTimeExtIdleNotify &) = delete;
    IdleTimeExtIdleNotify &operator=(const IdleTimeExtIdleNotify &) = delete;
    ~IdleTimeExtIdleNotify() override;

    // A new threshold asks for a new notification, which counts from then. None once the
    // connection is lost.
    [[nodiscard]] std::optional<double> idleSeconds(double threshold) override;

    struct Connection;

private:
    explicit IdleTimeExtIdleNotify(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};

} // namespace ombrel::platform
