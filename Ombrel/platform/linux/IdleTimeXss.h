#pragma once

#include "platform/IdleSource.h"

#include <memory>
#include <optional>
#include <string>

namespace ombrel::platform {

// Seconds since the user's last input, from the X screensaver extension over a connection of
// its own. One round trip to the X server per query.
class IdleTimeXss final : public IdleSource
{
public:
    // None when there is no X server at `display` (the environment's DISPLAY when empty) or it
    // lacks the extension.
    [[nodiscard]] static std::unique_ptr<IdleTimeXss> connect(const std::string &display);

    IdleTimeXss(const IdleTimeXss &) = delete;
    IdleTimeXss &operator=(const IdleTimeXss &) = delete;
    ~IdleTimeXss() override;

    // The server measures the time, so `threshold` plays no part. None once the connection is
    // lost or the server does not answer.
    [[nodiscard]] std::optional<double> idleSeconds(double threshold) override;

private:
    struct Connection;
    explicit IdleTimeXss(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};

} // namespace ombrel::platform
