#pragma once

#include "platform/Uptime.h"

namespace ombrel::platform {

// CLOCK_MONOTONIC, which stops while the computer is suspended (unlike CLOCK_BOOTTIME): time
// asleep must never count as time run.
class UptimeMonotonic final : public Uptime
{
public:
    [[nodiscard]] double seconds() const override;
};

} // namespace ombrel::platform
