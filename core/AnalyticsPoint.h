#pragma once

#include "Date.h"
#include "UsageRow.h"

#include <vector>

namespace ombrel {

// One calendar day of a report, from its start (or the start of the report) to its end (or now).
struct AnalyticsPoint
{
    Date date = 0; // the start of the day's slice, which identifies it
    double screenSeconds = 0;
    double focusSeconds = 0;
    std::vector<UsageRow> categories; // largest first

    bool operator==(const AnalyticsPoint &) const = default;
};

} // namespace ombrel
