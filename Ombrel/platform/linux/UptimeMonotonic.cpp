/*
 * Joins the clock's two parts into seconds: 12 s and 500000000 ns give 12.5.
 */
#include "platform/linux/UptimeMonotonic.h"

#include <time.h>

namespace ombrel::platform {

double UptimeMonotonic::seconds() const
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace ombrel::platform
