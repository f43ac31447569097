#include "ActivityInterval.h"

#include <algorithm>

namespace ombrel {

std::vector<ActivityInterval>
ActivityInterval::coalesced(const std::vector<ActivityInterval> &intervals)
{
    std::vector<ActivityInterval> sorted = intervals;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const ActivityInterval &a, const ActivityInterval &b) {
            return a.span.start < b.span.start;
        });
    std::vector<ActivityInterval> result;
    result.reserve(sorted.size());
    for (ActivityInterval &interval : sorted) {
        if (!result.empty()) {
            ActivityInterval &last = result.back();
            if (last.identity == interval.identity && last.span.end == interval.span.start) {
                last.span.end = interval.span.end;
                continue;
            }
        }
        result.push_back(std::move(interval));
    }
    return result;
}

Json ActivityInterval::toJson() const
{
    Json j = Json::object();
    j["id"] = json::uuid(id);
    j["identity"] = identity.toJson();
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
