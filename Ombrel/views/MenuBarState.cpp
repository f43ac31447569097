/*
 * Builds the totals line from a report's focus seconds, shortened by formatDuration(), and its
 * count of completed Pomodoros.
 */
#include "views/MenuBarState.h"

#include "views/DurationText.h"

namespace ombrel {

QString menuBarTotalsText(const MetricsReport &dayTotals)
{
    return QStringLiteral("Today: ") + formatDuration(dayTotals.focusSeconds) +
           QStringLiteral(" active focus · ") + QString::number(dayTotals.completedPomodoros) +
           QStringLiteral(" Pomodoros");
}

} // namespace ombrel
