#include "views/DurationText.h"

#include <cmath>
#include <limits>

namespace ombrel {

namespace {

// Truncates toward zero without the undefined conversion of a value out of range.
long long wholeSeconds(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    constexpr double limit = 9.2e18; // below 2^63
    if (seconds >= limit)
        return static_cast<long long>(limit);
    if (seconds <= -limit)
        return -static_cast<long long>(limit);
    return static_cast<long long>(seconds);
}

} // namespace

QString formatDuration(double seconds)
{
    long long s = wholeSeconds(seconds);
    if (s < 0)
        s = 0;
    if (s >= 3600)
        return QStringLiteral("%1h %2m").arg(s / 3600).arg((s / 60) % 60);
    if (s >= 60)
        return QStringLiteral("%1m").arg(s / 60);
    return QStringLiteral("%1s").arg(s);
}

long long wholeMinutes(double seconds)
{
    return wholeSeconds(seconds) / 60;
}

} // namespace ombrel
