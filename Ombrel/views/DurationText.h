#pragma once

#include <QString>

#include <cstdint>

namespace ombrel {

// The short duration text of every view: "45s" below a minute, "12m" below an hour, then
// "3h 5m" (hours uncapped, minutes always written). The input is cut toward zero; negative
// input and input that is not a number read "0s", and anything from 2^63 seconds up reads as
// the largest whole number of seconds.
[[nodiscard]] QString formatDuration(double seconds);

// Whole minutes of `seconds`, cut toward zero; 0 for input that is not a number, the extremes of
// the 64-bit range for input beyond it.
[[nodiscard]] std::int64_t wholeMinutes(double seconds);

} // namespace ombrel
