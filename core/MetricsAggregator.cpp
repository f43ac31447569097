/*
 * Passes each report to a ReportTally built for that call alone, and asks the calendar for the day
 * or week around a date, which can then serve as a report's range.
 */
#include "MetricsAggregator.h"

#include "ReportTally.h"

namespace ombrel {

using detail::ReportTally;

MetricsReport MetricsAggregator::report(std::span<const ActivityInterval> activity,
                                        std::span<const FocusSession> sessions,
                                        std::span<const TrackingRule> rules,
                                        const DateInterval &range)
{
    return ReportTally(activity, sessions, rules, range).report(range);
}

std::optional<DateInterval> MetricsAggregator::day(Date d, const Calendar &calendar)
{
    // The calendar sets both ends; adding 86400 seconds to the start would miss the end of a 23 or
    // 25 hour day.
    return calendar.dateInterval(CalendarUnit::day, d);
}

std::optional<DateInterval> MetricsAggregator::week(Date d, const Calendar &calendar)
{
    return calendar.dateInterval(CalendarUnit::weekOfYear, d);
}

} // namespace ombrel
