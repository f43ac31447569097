#pragma once

#include "ActivityCategory.h"
#include "ActivityInterval.h"
#include "Calendar.h"
#include "DailyFocus.h"
#include "MetricsReport.h"
#include "TrackingRule.h"
#include "UsageRow.h"
#include "views/IntervalRow.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace ombrel {

// The decisions of the Today page and of the summary tiles and usage lists it shares with the
// reports, made from plain values so that they can be checked without widgets.
namespace TodayState {

// The page lists the newest intervals only; the export has the rest.
inline constexpr std::size_t kIntervalLimit = 100;

// Today's intervals, newest first (stable for equal starts): those that overlap the local day
// of `now`, kept whole, and not excluded by the rules.
[[nodiscard]] std::vector<ActivityInterval> intervals(std::span<const ActivityInterval> visible,
                                                      Date now,
                                                      const Calendar &calendar,
                                                      std::span<const TrackingRule> rules);
[[nodiscard]] bool showsFootnote(std::size_t intervalCount);
[[nodiscard]] QString footnoteText();

[[nodiscard]] QString categoryName(ActivityCategory category);
[[nodiscard]] IntervalRow intervalRow(const ActivityInterval &interval,
                                      std::span<const TrackingRule> rules,
                                      const Calendar &calendar,
                                      const QLocale &locale);
// The start time in the locale's short time style, in the calendar's zone.
[[nodiscard]] QString timeText(Date date, const Calendar &calendar, const QLocale &locale);
// The abbreviated month and the day ("Mar 2").
[[nodiscard]] QString dayText(Date date, const Calendar &calendar, const QLocale &locale);

// The daily focus line's text: today's minutes against the reference, and once reached a calm
// invitation to rest.
[[nodiscard]] QString dailyFocusText(const DailyFocus &focus);

} // namespace TodayState

namespace MetricTiles {

// A duration tile's comparison line: none without both values; a sign (U+2212 for less), the
// difference and " vs previous"; "No prior recorded time" when the prior value is not above 0.
[[nodiscard]] std::optional<QString> comparisonText(std::optional<double> current,
                                                    std::optional<double> prior);
[[nodiscard]] std::optional<QString>
pomodorosComparison(const std::optional<MetricsReport> &previous);

} // namespace MetricTiles

namespace UsageLists {

// A list shows at most this many rows.
inline constexpr std::size_t kRowLimit = 12;

[[nodiscard]] std::span<const UsageRow> shownRows(std::span<const UsageRow> rows);
// The bar of `row` against the first (largest) row, capped at 1; undivided when the first row
// has 1 second or less.
[[nodiscard]] double barFraction(std::span<const UsageRow> rows, const UsageRow &row);
// "No websites recorded."
[[nodiscard]] QString emptyText(const QString &title);

} // namespace UsageLists

} // namespace ombrel
