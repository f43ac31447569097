#pragma once

#include <optional>

namespace ombrel::platform {

// How long the user has not touched the keyboard or the pointer, in this login session.
class IdleSource
{
public:
    virtual ~IdleSource() = default;

    // Seconds since the last input, or none when this desktop does not say. `threshold` is the
    // idle limit the caller compares with: a source that only learns "idle for at least T" (it
    // is told T in advance) answers at least `threshold` once that holds, and less before. A
    // source that measures the time answers it and ignores the threshold. Never throws.
    [[nodiscard]] virtual std::optional<double> idleSeconds(double threshold) = 0;
};

} // namespace ombrel::platform
