/*
 * Cuts spans to an interval, adds up their lengths and converts them to and from JSON. The date
 * coding is not written with the span, so reading must use the one used for writing.
 */
#include "TimeSpan.h"

#include <algorithm>

namespace ombrel {

std::optional<TimeSpan> TimeSpan::clipped(const DateInterval &interval) const
{
    Date s = std::max(start, interval.start);
    Date e = std::min(end, interval.end);
    // [0,10] cut to [10,20] leaves start and end both at 10, which gives none rather than an empty
    // span.
    if (!(e > s))
        return std::nullopt;
    return TimeSpan(s, e);
}

double totalDuration(std::span<const TimeSpan> spans)
{
    double total = 0;
    for (const TimeSpan &span : spans)
        total += span.duration();
    return total;
}

Json TimeSpan::toJson(json::DateCoding coding) const
{
    Json j = Json::object();
    j["start"] = json::date(start, "start", coding);
    j["end"] = json::date(end, "end", coding);
    return j;
}

TimeSpan TimeSpan::fromJson(const Json &j, json::DateCoding coding)
{
    json::object(j, "span");
    TimeSpan span;
    // Set directly, because the two-date constructor would alter a reversed pair.
    span.start = json::requiredDate(j, "start", coding);
    span.end = json::requiredDate(j, "end", coding);
    return span;
}

} // namespace ombrel
