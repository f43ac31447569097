#pragma once

#include "ActivityInterval.h"
#include "Calendar.h"
#include "Date.h"
#include "DateInterval.h"
#include "FocusSession.h"
#include "MetricsReport.h"
#include "TimeSpan.h"
#include "TrackingRule.h"

#include <optional>
#include <span>
#include <vector>

namespace ombrel {

// Totals of recorded activity and focus sessions over a date range. Pure: reads no clock,
// keeps nothing between calls.
//
// Screen time counts each instant of counted activity once, however many intervals overlap
// there. Active focus is the part of screen time inside the running segments of focus sessions
// (paused time and breaks never count). Rows add up the clipped durations of their intervals, so
// overlapping intervals count twice in rows. Activity that a rule excludes counts nowhere.
class MetricsAggregator
{
public:
    MetricsAggregator() = delete;

    // The totals of `range`. Activity and sessions may reach outside it: only the part inside
    // counts. Intervals may come in any order; for the rows, the last interval of an application
    // (in the given order) names it.
    [[nodiscard]] static MetricsReport report(std::span<const ActivityInterval> activity,
                                              std::span<const FocusSession> sessions,
                                              std::span<const TrackingRule> rules,
                                              const DateInterval &range);

    // The calendar day containing `d` (23 or 25 hours across a daylight-saving change), or
    // none when the calendar cannot place `d`.
    [[nodiscard]] static std::optional<DateInterval> day(Date d, const Calendar &calendar);
    // The calendar week containing `d`, beginning on the calendar's first weekday, or none.
    [[nodiscard]] static std::optional<DateInterval> week(Date d, const Calendar &calendar);
};

} // namespace ombrel
