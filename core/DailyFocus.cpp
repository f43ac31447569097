#include "DailyFocus.h"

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

    // Activity and rules play no part in it: only the running focus of today.
    double seconds =
        totalDuration(FocusSession::runningFocus(sessions, DateInterval(*startOfToday, now)));
    return DailyFocus(static_cast<int>(std::floor(seconds / 60)), reference);
}

} // namespace ombrel
