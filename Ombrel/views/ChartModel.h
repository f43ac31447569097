#pragma once

#include "AnalyticsPoint.h"
#include "OmbrelTheme.h"
#include "UsageRow.h"
#include "views/ReportsState.h"

#include <QLineF>
#include <QRectF>
#include <QString>

#include <span>
#include <vector>

namespace ombrel::ChartModel {

// A value axis from 0 to `top` with ticks every `step`; the steps are 1, 2 or 5 times a power
// of ten (or 15 and 30 for minutes), so the labels read as round numbers.
struct ValueAxis
{
    double top = 1;
    double step = 1;

    [[nodiscard]] std::vector<double> ticks() const;
};
// An axis reaching at least `largest` with about `wanted` ticks above zero.
[[nodiscard]] ValueAxis valueAxis(double largest, int wanted = 4);
// A tick label: whole numbers without a fraction, others with as few digits as the step needs.
[[nodiscard]] QString tickLabel(double value, double step, const QLocale &locale);

// One bar of a day's column, in hours from the baseline.
struct Segment
{
    double from = 0;
    double to = 0;
    std::string category;
    const AdaptiveColor *color = nullptr;
    QString accessibleLabel; // "Mar 4, 2026, Work"
    QString accessibleValue; // the duration text

    bool operator==(const Segment &) const = default;
};

// The marks of one day: its bars stacked in the order of the day's own list, then the focus
// rule from 0 to the day's focus hours.
struct Column
{
    Date date = 0;
    QString label; // the axis text under the column
    std::vector<Segment> bars;
    double ruleEnd = 0;

    [[nodiscard]] double top() const { return bars.empty() ? 0 : bars.back().to; }
};

[[nodiscard]] std::vector<Column> categoryColumns(std::span<const AnalyticsPoint> days,
                                                  const ReportsState::DateStyle &style);

// One bar of the hour chart, placed at its hour (0 to 23).
struct HourBar
{
    int hour = 0;
    double minutes = 0;
    QString accessibleLabel;
    QString accessibleValue;
};
// Rows outside the fixed 0 to 23 domain have no place and are left out.
[[nodiscard]] std::vector<HourBar> hourBars(std::span<const UsageRow> hours);

// Where the marks fall inside a plot rectangle: `slots` equal slots from left to right, values
// from the axis's 0 at the bottom to its top at the top.
struct PlotFrame
{
    QRectF plot;
    int slots = 1;
    ValueAxis axis;

    [[nodiscard]] double yFor(double value) const;
    [[nodiscard]] QRectF slotRect(int index) const;
    // The bar inside slot `index` from `from` to `to`, `fill` of the slot wide (at most
    // kMaxBarWidth, so that a few days do not make slabs) and centred.
    static constexpr double kMaxBarWidth = 44;
    [[nodiscard]] QRectF barRect(int index, double from, double to, double fill = 0.6) const;
};

// The dashed focus rule of a column, drawn down the middle of its slot.
[[nodiscard]] QLineF ruleLine(const PlotFrame &frame, int index, double ruleEnd);

} // namespace ombrel::ChartModel
