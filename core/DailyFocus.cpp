#include "DailyFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ombrel {

namespace {

// The length of the union of the spans: overlapping or touching time counts once.
double unionSeconds(std::vector<TimeSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const TimeSpan &a, const TimeSpan &b) {
        return a.start < b.start;
    });
    double total = 0;
    std::optional<TimeSpan> run;
    for (const TimeSpan &span : spans) {
        if (run && span.start <= run->end) {
            run->end = std::max(run->end, span.end);
            continue;
        }
        if (run)
            total += run->duration();
        run = span;
    }
    if (run)
        total += run->duration();
    return total;
}

} // namespace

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
    DateInterval today(*startOfToday, now);

    std::vector<TimeSpan> clipped;
    for (const FocusSession &session : sessions) {
        if (session.kind != SessionKind::focus)
            continue;
        for (const TimeSpan &segment : session.segments)
            if (std::optional<TimeSpan> part = segment.clipped(today))
                clipped.push_back(*part);
    }
    double seconds = unionSeconds(std::move(clipped));
    return DailyFocus(static_cast<int>(std::floor(seconds / 60)), reference);
}

} // namespace ombrel
