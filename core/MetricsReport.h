#pragma once

#include "UsageRow.h"

#include <vector>

namespace ombrel {

// The totals of one date range. Each row list is sorted by seconds, largest first, and equal
// seconds by name in code-point order.
struct MetricsReport
{
    double screenSeconds = 0;   // each instant of counted activity once
    double focusSeconds = 0;    // counted activity inside running focus segments
    int completedPomodoros = 0; // focus sessions completed with their end inside the range
    std::vector<UsageRow> apps;
    std::vector<UsageRow> sites;
    std::vector<UsageRow> categories;

    bool operator==(const MetricsReport &) const = default;
};

} // namespace ombrel
