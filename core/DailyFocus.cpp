#include "DailyFocus.h"

#include "DeviceMetrics.h"

#include <cmath>
#include <vector>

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

    // The same measure as the device metrics: running focus time, clipped to today and merged
    // so that a moment shared by several segments counts once.
    DeviceMetrics focus;
    for (const FocusSession &session : sessions)
        if (session.kind == SessionKind::focus)
            focus.focus.insert(focus.focus.end(), session.segments.begin(), session.segments.end());
    double seconds =
        DeviceMetrics::combined({focus}, DateInterval(*startOfToday, now)).focusSeconds();
    return DailyFocus(static_cast<int>(std::floor(seconds / 60)), reference);
}

} // namespace ombrel
