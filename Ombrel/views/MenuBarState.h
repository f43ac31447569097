#pragma once

#include "MetricsReport.h"

#include <QString>

namespace ombrel {

// "Today: 25m active focus · 1 Pomodoros": the words stay plural for every count.
[[nodiscard]] QString menuBarTotalsText(const MetricsReport &dayTotals);

} // namespace ombrel
