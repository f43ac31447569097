#pragma once

#include "ActivityInterval.h"
#include "Date.h"
#include "DateInterval.h"
#include "FocusSession.h"
#include "Json.h"
#include "TimeSpan.h"
#include "TrackingRule.h"

#include <span>
#include <vector>

namespace ombrel {

// What one computer shares about a stretch of time: when counted activity was in front and
// when focus sessions ran, with no names, websites or session details. The payload of a sync
// snapshot. As built here (not as decoded), each list is sorted, its spans are non-empty,
// neither overlap nor touch, and lie inside the range they were built for.
struct DeviceMetrics
{
    std::vector<TimeSpan> active;
    std::vector<TimeSpan> focus;

    DeviceMetrics() = default;
    // The lists as given, unchecked (as a decoder or a test holds them).
    DeviceMetrics(std::vector<TimeSpan> active, std::vector<TimeSpan> focus);
    // From local history over `range`: `active` is the merged time of the intervals that the
    // rules do not exclude; `focus` the merged running segments of focus sessions, finished or
    // not. Both clipped to the range; a non-finite range gives empty lists.
    DeviceMetrics(std::span<const ActivityInterval> activity,
                  std::span<const FocusSession> sessions,
                  std::span<const TrackingRule> rules,
                  const DateInterval &range);

    // One value for all devices inside `interval`: every device's spans clipped to it and
    // merged, so that time two devices share counts once. Decoded snapshots from other devices
    // may hold anything; this is what makes them fit to show. A non-finite interval gives an
    // empty value.
    [[nodiscard]] static DeviceMetrics combined(const std::vector<DeviceMetrics> &devices,
                                                const DateInterval &interval);

    // The summed durations of the two lists, in seconds; zero for an empty list.
    [[nodiscard]] double activeSeconds() const;
    [[nodiscard]] double focusSeconds() const;

    bool operator==(const DeviceMetrics &) const = default;

    // The keys "active" and "focus", each an array of spans. The sync payload writes dates as
    // milliseconds since 1970; encoding refuses a date that does not fit that form.
    [[nodiscard]] Json
    toJson(json::DateCoding coding = json::DateCoding::millisecondsSince1970) const;
    // Strict, since snapshots come from other devices: both keys required, every date a finite
    // number inside the years 0000 to 9999, or the whole value is a DecodingError. The lists
    // are kept as received (unsorted, overlapping or reversed spans included).
    [[nodiscard]] static DeviceMetrics
    fromJson(const Json &json, json::DateCoding coding = json::DateCoding::millisecondsSince1970);
};

} // namespace ombrel
