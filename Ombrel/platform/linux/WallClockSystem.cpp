#include "platform/linux/WallClockSystem.h"

#include <time.h>

namespace ombrel::platform {

Date WallClockSystem::now() const
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) - kSecondsFrom1970To2001 +
           static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace ombrel::platform
