#pragma once

namespace ombrel::platform {

// The system's awake time: seconds on a clock that never jumps and stops while the computer
// sleeps (CLOCK_MONOTONIC). The one clock that the timer engine and the activity monitor measure
// durations with.
class Uptime
{
public:
    virtual ~Uptime() = default;

    [[nodiscard]] virtual double seconds() const = 0;
};

} // namespace ombrel::platform
