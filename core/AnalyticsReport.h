#pragma once

#include "AnalyticsPoint.h"
#include "MetricsReport.h"
#include "ProfileMetric.h"
#include "ReportWindow.h"
#include "UsageRow.h"

#include <optional>
#include <vector>

namespace ombrel {

// Everything the reports page shows for one window.
struct AnalyticsReport
{
    ReportWindow window;
    MetricsReport current;               // totals of window.current
    MetricsReport previous;              // totals of window.previous
    MetricsReport comparisonCurrent;     // totals of window.comparisonCurrent
    std::vector<AnalyticsPoint> days;    // one per calendar day of window.current, in time order
    std::vector<UsageRow> hours;         // always 24, hour 0 ("00:00") to 23 ("23:00")
    std::vector<ProfileMetric> profiles; // most running time first, then by id

    // Active focus as a share of screen time; none (not zero) when there is no screen time.
    [[nodiscard]] std::optional<double> focusShare() const
    {
        if (current.screenSeconds > 0)
            return current.focusSeconds / current.screenSeconds;
        return std::nullopt;
    }
};

} // namespace ombrel
