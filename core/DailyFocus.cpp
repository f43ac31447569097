#include "DailyFocus.h"

#include "DeviceMetrics.h"

#include <cmath>

namespace ombrel {

std::optional<DailyFocus> DailyFocus::measure(std::span<const FocusSession> sessions,
                                              int reference,
                                              Date now,
                                              const Calendar &calendar)
{
    if (reference < 1)
        return std::nullopt;
    std::optional<Date> startOfToday = calendar.startOfDay(now);
    if (!startOfToday)
        return std::nullopt;

    // The running focus of today as the device metrics measure it (segments clipped to today and
    // merged, breaks left out); activity and rules play no part in it.
    double seconds =
        DeviceMetrics({}, sessions, {}, DateInterval(*startOfToday, now)).focusSeconds();
    return DailyFocus(static_cast<int>(std::floor(seconds / 60)), reference);
}

} // namespace ombrel
