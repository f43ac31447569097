#pragma once

#include <QString>

namespace ombrel {

// The short text of a span of time: "42s" below a minute, "17m" below an hour, else "2h 5m"
// (hours uncapped). Negative and non-finite spans read "0s"; spans too long for a whole number
// of seconds read as the longest one.
[[nodiscard]] QString formatDuration(double seconds);

// Whole minutes of a span, truncated toward zero (0 for a non-finite span).
[[nodiscard]] long long wholeMinutes(double seconds);

} // namespace ombrel
