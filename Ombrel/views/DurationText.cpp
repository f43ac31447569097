#include "views/DurationText.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// 2^63: the first double that no longer fits a signed 64-bit integer.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Casting a double outside the integer range (or NaN) is undefined: clamp first.
std::int64_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= kTwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

} // namespace

QString formatDuration(double seconds)
{
    std::int64_t s = truncated(seconds);
    if (s < 0)
        s = 0;
    if (s >= 3600)
        return QString::number(s / 3600) + u"h "_s + QString::number((s / 60) % 60) + u'm';
    if (s >= 60)
        return QString::number(s / 60) + u'm';
    return QString::number(s) + u's';
}

std::int64_t wholeMinutes(double seconds)
{
    // Divide first: the quotient of a finite double is finite, and the clamp covers the rest.
    return truncated(seconds / 60.0);
}

} // namespace ombrel
