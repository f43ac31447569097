#pragma once

#include "Calendar.h"
#include "Date.h"
#include "DateInterval.h"
#include "ReportPeriod.h"

#include <optional>

namespace ombrel {

// The stretches of time one report looks at: the whole calendar period that holds the report
// date, the part of it that has happened, and the prior period with the two equally long spans
// that the comparison sets side by side (both measured from the start of their period).
struct ReportWindow
{
    DateInterval period;            // the whole day, week or month
    DateInterval current;           // from the start of `period` to now, kept inside `period`
    DateInterval previous;          // the period before; only its first part while under way
    DateInterval comparisonCurrent; // from the start of `period`, as long as `previous`
    bool isPartial = false;         // now lies before the end of `period`

    // The window of `period` containing `reportDate` as seen at `now`. The calendar gives the
    // zone and the first weekday. None when the calendar cannot place either date (not finite or
    // far outside any real history): a window is never built from a made-up interval.
    [[nodiscard]] static std::optional<ReportWindow>
    make(ReportPeriod period, Date reportDate, Date now, const Calendar &calendar);
};

} // namespace ombrel
