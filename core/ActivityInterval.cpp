#include "ActivityInterval.h"

#include <algorithm>
#include <utility>

namespace ombrel {

std::vector<ActivityInterval>
ActivityInterval::coalesced(const std::vector<ActivityInterval> &intervals)
{
    std::vector<ActivityInterval> result;
    result.reserve(intervals.size());
    const auto append = [&result](auto &&interval) {
        if (!result.empty()) {
            ActivityInterval &last = result.back();
            if (last.identity == interval.identity && last.span.end == interval.span.start) {
                last.span.end = interval.span.end;
                return;
            }
        }
        result.push_back(std::forward<decltype(interval)>(interval));
    };
    const auto byStart = [](const ActivityInterval &a, const ActivityInterval &b) {
        return a.span.start < b.span.start;
    };
    // History comes back from the store in order: then it is read as it is, with no sorted copy.
    if (std::is_sorted(intervals.begin(), intervals.end(), byStart)) {
        for (const ActivityInterval &interval : intervals)
            append(interval);
        return result;
    }
    std::vector<ActivityInterval> sorted = intervals;
    std::stable_sort(sorted.begin(), sorted.end(), byStart);
    for (ActivityInterval &interval : sorted)
        append(std::move(interval));
    return result;
}

Json ActivityInterval::toJson() const
{
    Json j = Json::object();
    j["id"] = json::uuid(id);
    j["identity"] = identity->toJson();
    j["span"] = span.toJson();
    return j;
}

ActivityInterval ActivityInterval::fromJson(const Json &j)
{
    json::object(j, "interval");
    ActivityInterval interval;
    interval.id = json::requiredUuid(j, "id");
    interval.identity = ActivityIdentity::fromJson(json::required(j, "identity"));
    interval.span = TimeSpan::fromJson(json::required(j, "span"));
    return interval;
}

} // namespace ombrel
