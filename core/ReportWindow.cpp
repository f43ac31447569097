/*
 * Builds a report's full period, its elapsed part and the stretch of the prior period to compare
 * it with.
 */
#include "ReportWindow.h"

#include <algorithm>
#include <cmath>

namespace ombrel {

std::optional<ReportWindow>
ReportWindow::make(ReportPeriod period, Date reportDate, Date now, const Calendar &calendar)
{
    // A clock reading that is not a number would slip through every comparison below.
    if (!std::isfinite(now))
        return std::nullopt;
    CalendarUnit unit = calendarUnit(period);
    std::optional<DateInterval> full = calendar.dateInterval(unit, reportDate);
    if (!full || !(full->end > full->start))
        return std::nullopt;
    // Stepping back one second from the start finds the preceding unit without knowing its length.
    std::optional<DateInterval> prior = calendar.dateInterval(unit, full->start - 1.0);
    if (!prior || !(prior->end > prior->start) || prior->start >= full->start)
        return std::nullopt;

    // A now before the period gives an empty current range; one at or past its end gives the whole
    // period.
    Date capped = std::clamp(now, full->start, full->end);
    ReportWindow window;
    window.period = *full;
    window.current = DateInterval(full->start, capped);
    window.isPartial = capped < full->end;
    if (window.isPartial) {
        // At noon on March 30, 29.5 days have passed but a 28-day February is shorter, so both
        // comparison ranges cover 28 days.
        double d = std::min(prior->duration(), window.current.duration());
        window.previous = DateInterval(prior->start, prior->start + d);
        window.comparisonCurrent = DateInterval(full->start, full->start + d);
    } else {
        window.previous = *prior;
        window.comparisonCurrent = window.current;
    }
    return window;
}

} // namespace ombrel
