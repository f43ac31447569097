/*
 * Holds the charts' arithmetic apart from any widget: it turns activity rows into columns or hour
 * bars, picks a readable value axis, and maps values to places in the plot. Seconds become hours
 * for the day columns and minutes for the hour bars, and the axis and PlotFrame work in whichever
 * unit they are given.
 */
#include "views/ChartModel.h"

#include "BrandTheme.h"
#include "views/DurationText.h"

#include <algorithm>
#include <cmath>

namespace ombrel::ChartModel {

using namespace Qt::StringLiterals;

std::vector<double> ValueAxis::ticks() const
{
    std::vector<double> values;
    // Written as negated comparisons so that a NaN also ends here, with the single tick 0.
    if (!(step > 0) || !(top > 0))
        return {0.0};
    // Rounded because the quotient may come out just below a whole number, which would lose the
    // top tick.
    const int count = static_cast<int>(std::llround(top / step));
    values.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        values.push_back(step * i);
    return values;
}

ValueAxis valueAxis(double largest, int wanted)
{
    if (!std::isfinite(largest) || largest <= 0)
        return {1, 0.25};
    wanted = std::max(1, wanted);
    // Takes the smallest round step that needs about `wanted` intervals. For 7 with 4 wanted,
    // rough is 1.75 and power 1, so 1 is too small and the step becomes 2, with the top at 8.
    const double rough = largest / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    }
    // The small allowance keeps a value that is an exact multiple of the step, but for rounding
    // error, from adding an empty interval.
    const double top = std::ceil(largest / step - 1e-9) * step;
    return {std::max(top, step), step};
}

QString tickLabel(double value, double step, const QLocale &locale)
{
    int decimals = 0;
    // Counts how often the step must be multiplied by 10 to become whole, up to 3 times: 0.25
    // needs 2 decimals, 2.5 needs 1.
    for (double s = step; decimals < 3 && std::abs(s - std::round(s)) > 1e-9; s *= 10)
        ++decimals;
    QString text = locale.toString(value, 'f', decimals);
    if (decimals > 0) {
        // 0.50 reads 0.5; the step decides the most digits, the value the fewest.
        const QChar point = locale.decimalPoint().at(0);
        // The search for the decimal point ends the loop before it could eat zeros of the whole
        // part.
        while (text.endsWith(u'0') && text.contains(point))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

std::vector<Column> categoryColumns(std::span<const AnalyticsPoint> days,
                                    const ReportsState::DateStyle &style)
{
    std::vector<Column> columns;
    columns.reserve(days.size());
    const bool weekLong = days.size() <= 7;
    for (const AnalyticsPoint &p : days) {
        Column column;
        column.date = p.date;
        const QString date = ReportsState::abbreviatedDate(p.date, style);
        if (weekLong)
            column.label = ReportsState::dayLabel(p.date, style).section(u',', 0, 0);
        else
            column.label = ReportsState::dayLabel(p.date, style).section(u' ', -1);
        double base = 0;
        column.bars.reserve(p.categories.size());
        for (const UsageRow &row : p.categories) {
            // Negative times count as zero, so a stack cannot shrink. Rows of 3600 and 1800
            // seconds become bars from 0 to 1 and from 1 to 1.5.
            const double hours = std::max(0.0, row.seconds) / 3600.0;
            // The segment keeps a pointer to the colour, which is resolved at painting time, so
            // the object categoryColor() refers to must outlive the columns.
            column.bars.push_back({base,
                                   base + hours,
                                   row.name,
                                   &BrandTheme::categoryColor(row.name),
                                   date + u", "_s + QString::fromStdString(row.name),
                                   formatDuration(row.seconds)});
            base += hours;
        }
        column.ruleEnd = std::max(0.0, p.focusSeconds) / 3600.0;
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<HourBar> hourBars(std::span<const UsageRow> hours)
{
    std::vector<HourBar> bars;
    bars.reserve(hours.size());
    for (const UsageRow &row : hours) {
        const int hour = ReportsState::hourOfRow(row.id);
        // Such rows are skipped, so there may be fewer bars than rows. HourChart::setHours()
        // indexes an array of 24 by the hour and relies on this.
        if (hour < 0 || hour > 23)
            continue;
        bars.push_back({hour,
                        std::max(0.0, row.seconds) / 60.0,
                        QString::fromStdString(row.name),
                        formatDuration(row.seconds)});
    }
    return bars;
}

double PlotFrame::yFor(double value) const
{
    // Values beyond the axis are held at its ends, so no mark leaves the plot. As y grows
    // downwards, 2 on an axis up to 8 lies a quarter of the height above the bottom.
    const double share = axis.top > 0 ? std::clamp(value / axis.top, 0.0, 1.0) : 0.0;
    return plot.bottom() - share * plot.height();
}

QRectF PlotFrame::slotRect(int index) const
{
    const double width = plot.width() / std::max(1, slots);
    return {plot.left() + index * width, plot.top(), width, plot.height()};
}

QRectF PlotFrame::barRect(int index, double from, double to, double fill) const
{
    const QRectF slot = slotRect(index);
    // In wide slots the cap takes over, so a chart with few days does not get bars as broad as its
    // slots.
    const double width = std::min(slot.width() * fill, kMaxBarWidth);
    const double top = yFor(to);
    const double bottom = yFor(from);
    return {slot.center().x() - width / 2, top, width, bottom - top};
}

QLineF ruleLine(const PlotFrame &frame, int index, double ruleEnd)
{
    const double x = frame.slotRect(index).center().x();
    return {x, frame.yFor(0), x, frame.yFor(ruleEnd)};
}

} // namespace ombrel::ChartModel
