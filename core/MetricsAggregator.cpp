#include "MetricsAggregator.h"

#include "ReportTally.h"

#include <algorithm>

namespace ombrel {

MetricsReport MetricsAggregator::report(std::span<const ActivityInterval> activity,
                                        std::span<const FocusSession> sessions,
                                        std::span<const TrackingRule> rules,
                                        const DateInterval &range)
{
    return ReportTally(activity, sessions, rules, range).report(range);
}

std::vector<TimeSpan> MetricsAggregator::unionOf(std::vector<TimeSpan> spans)
{
    std::erase_if(spans, [](const TimeSpan &s) { return !(s.duration() > 0); });
    std::stable_sort(spans.begin(), spans.end(), [](const TimeSpan &a, const TimeSpan &b) {
        return a.start < b.start;
    });
    std::vector<TimeSpan> merged;
    merged.reserve(spans.size());
    for (const TimeSpan &span : spans) {
        if (!merged.empty() && span.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, span.end);
        else
            merged.push_back(span);
    }
    return merged;
}

std::optional<DateInterval> MetricsAggregator::day(Date d, const Calendar &calendar)
{
    return calendar.dateInterval(CalendarUnit::day, d);
}

std::optional<DateInterval> MetricsAggregator::week(Date d, const Calendar &calendar)
{
    return calendar.dateInterval(CalendarUnit::weekOfYear, d);
}

} // namespace ombrel
