#pragma once

#include "platform/WallClock.h"

namespace ombrel::platform {

// The system's real-time clock.
class WallClockSystem final : public WallClock
{
public:
    [[nodiscard]] Date now() const override;
};

} // namespace ombrel::platform
