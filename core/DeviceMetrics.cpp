/*
 * Reduces activity and focus sessions to two plain lists of time spans, merges such lists from
 * several devices, and moves them to and from JSON. Building and combining follow the same path:
 * refuse a non-finite range, clip each span to it, then merge. Encoding and decoding do not clip
 * or merge, they only refuse dates outside the four-digit years. A decoded value therefore has to
 * pass through combined() before its sums can be relied on.
 */
#include "DeviceMetrics.h"

#include "RuleResolver.h"
#include "SpanSweep.h"

#include <cmath>
#include <string>

namespace ombrel {
namespace {

// A peer's date without a four-digit year is not a date any device recorded.
bool plausible(Date d)
{
    double unix = d + kSecondsFrom1970To2001;
    // The bounds are counted from 1970, hence the shifted value: d = 0 becomes 978307200 and
    // passes. The first instant of year 10000 is already refused.
    return std::isfinite(d) && unix >= kFourDigitYearsStartSince1970 &&
           unix < kFourDigitYearsEndSince1970;
}

bool finite(const DateInterval &interval)
{
    return std::isfinite(interval.start) && std::isfinite(interval.end);
}

void addClipped(std::vector<TimeSpan> &to, const TimeSpan &span, const DateInterval &range)
{
    // A span with no part inside the range adds nothing, so callers need not test for overlap
    // first.
    if (auto part = span.clipped(range))
        to.push_back(*part);
}

Json encodeList(const std::vector<TimeSpan> &spans, json::DateCoding coding, std::string_view what)
{
    Json list = Json::array();
    for (const TimeSpan &span : spans) {
        // The JSON number encoder refuses only non-finite values. This check also stops finite
        // dates that decodeList would reject on the receiving side.
        if (!plausible(span.start) || !plausible(span.end))
            throw EncodingError("The data could not be written: a date in \"" + std::string(what) +
                                "\" is out of range.");
        list.push_back(span.toJson(coding));
    }
    return list;
}

std::vector<TimeSpan> decodeList(const Json &object, std::string_view key, json::DateCoding coding)
{
    const Json &list = json::array(json::required(object, key), key);
    std::vector<TimeSpan> spans;
    spans.reserve(list.size());
    for (const Json &item : list) {
        TimeSpan span = TimeSpan::fromJson(item, coding);
        if (!plausible(span.start) || !plausible(span.end))
            json::fail(key, "holds a date that is out of range");
        spans.push_back(span);
    }
    return spans;
}

} // namespace

DeviceMetrics::DeviceMetrics(std::vector<TimeSpan> active_, std::vector<TimeSpan> focus_)
    : active(std::move(active_))
    , focus(std::move(focus_))
{}

DeviceMetrics::DeviceMetrics(std::span<const ActivityInterval> activity,
                             std::span<const FocusSession> sessions,
                             std::span<const TrackingRule> rules,
                             const DateInterval &range)
{
    // A NaN bound passes through DateInterval's constructor, because every ordered comparison with
    // NaN is false, so it has to be caught before clipping.
    if (!finite(range))
        return;
    std::vector<TimeSpan> counted;
    // Rules must be applied before the merge, since a TimeSpan no longer carries an identity. An
    // excluded interval 0-60 beside a counted one 30-90 leaves 30-90 active.
    for (const ActivityInterval &interval : activity)
        if (!RuleResolver::isExcluded(interval.identity, rules))
            addClipped(counted, interval.span, range);
    active = sweep::unionOf(std::move(counted));
    // Running time, whether or not anything counted was in front meanwhile.
    focus = FocusSession::runningFocus(sessions, range);
}

DeviceMetrics DeviceMetrics::combined(const std::vector<DeviceMetrics> &devices,
                                      const DateInterval &interval)
{
    DeviceMetrics result;
    if (!finite(interval))
        return result;
    // The member pointer lets both lists share the same steps. With device spans 0-100 and 50-150
    // and an interval of 0-120, clipping gives 0-100 and 50-120, and the merge gives 0-120: 120
    // seconds, not 170.
    auto gather = [&](std::vector<TimeSpan> DeviceMetrics::*list) {
        std::vector<TimeSpan> clipped;
        for (const DeviceMetrics &device : devices)
            for (const TimeSpan &span : device.*list)
                addClipped(clipped, span, interval);
        return sweep::unionOf(std::move(clipped));
    };
    result.active = gather(&DeviceMetrics::active);
    result.focus = gather(&DeviceMetrics::focus);
    return result;
}

double DeviceMetrics::activeSeconds() const
{
    return totalDuration(active);
}

double DeviceMetrics::focusSeconds() const
{
    return totalDuration(focus);
}

Json DeviceMetrics::toJson(json::DateCoding coding) const
{
    Json j = Json::object();
    j["active"] = encodeList(active, coding, "active");
    j["focus"] = encodeList(focus, coding, "focus");
    return j;
}

DeviceMetrics DeviceMetrics::fromJson(const Json &j, json::DateCoding coding)
{
    // Checked first so that a value of the wrong type is reported as "metrics" and not under the
    // key "active".
    json::object(j, "metrics");
    DeviceMetrics metrics;
    metrics.active = decodeList(j, "active", coding);
    metrics.focus = decodeList(j, "focus", coding);
    return metrics;
}

} // namespace ombrel
