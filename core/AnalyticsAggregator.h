#pragma once

#include "ActivityInterval.h"
#include "AnalyticsReport.h"
#include "Calendar.h"
#include "FocusSession.h"
#include "ReportWindow.h"
#include "TrackingRule.h"

#include <span>

namespace ombrel {

// The reports page for one window: totals with the prior-period comparison, one point per day,
// screen time by hour of the day and focus per profile. Pure: reads no clock, keeps nothing
// between calls; the calendar gives the days and hours.
class AnalyticsAggregator
{
public:
    AnalyticsAggregator() = delete;

    // Activity and sessions may reach beyond the window (the caller passes at least what covers
    // window.previous and window.current); what lies outside a span is cut off. The work grows
    // with what lies inside the window, plus one quick look at each interval and session given.
    [[nodiscard]] static AnalyticsReport report(std::span<const ActivityInterval> activity,
                                                std::span<const FocusSession> sessions,
                                                std::span<const TrackingRule> rules,
                                                const ReportWindow &window,
                                                const Calendar &calendar);
};

} // namespace ombrel
