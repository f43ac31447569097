#pragma once

#include "Json.h"
#include "SessionKind.h"

namespace ombrel {

// The three planned durations, in seconds.
struct TimerConfiguration
{
    double focus = 1500;
    double shortBreak = 300;
    double longBreak = 900;

    // The standard configuration: 25, 5 and 15 minutes.
    TimerConfiguration() = default;
    // Raises every value below 1 s, and any value that is not a number, to exactly 1 s.
    TimerConfiguration(double focusSeconds, double shortBreakSeconds, double longBreakSeconds);

    [[nodiscard]] double duration(SessionKind kind) const;

    bool operator==(const TimerConfiguration &) const = default;

    [[nodiscard]] Json toJson() const;
    // Takes the numbers as stored: the 1 s floor is not applied.
    [[nodiscard]] static TimerConfiguration fromJson(const Json &json);
};

} // namespace ombrel
