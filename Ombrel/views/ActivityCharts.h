#pragma once

#include "AnalyticsPoint.h"
#include "UsageRow.h"
#include "views/ChartModel.h"

#include <QWidget>

#include <vector>

namespace ombrel {

// A painted chart whose bars assistive technology reads one by one: its accessible element has
// a child per bar, named by the bar's label and valued by its duration text.
class AccessibleBarChart : public QWidget
{
    Q_OBJECT

public:
    explicit AccessibleBarChart(QWidget *parent = nullptr);

    struct AccessibleBar
    {
        QRectF rect; // in the widget's coordinates, at its current size
        QString label;
        QString value;
    };
    [[nodiscard]] virtual int accessibleBarCount() const = 0;
    // `index` from 0 to accessibleBarCount() - 1, in reading order.
    [[nodiscard]] virtual AccessibleBar accessibleBar(int index) const = 0;
    // Changes whenever the bars do, so that elements handed out for older bars go stale.
    [[nodiscard]] quint64 barsRevision() const { return m_barsRevision; }

protected:
    // Called after the bars changed.
    void barsChanged();

private:
    quint64 m_barsRevision = 0;
};

// The activity of a week or month, day by day: each day's categories stacked in the day's own
// order from the baseline, in hours, with a dashed rule up to the day's active focus.
class CategoryActivityChart : public AccessibleBarChart
{
    Q_OBJECT

public:
    explicit CategoryActivityChart(QWidget *parent = nullptr);

    // Repaints only when the days differ from those shown.
    void setDays(const std::vector<AnalyticsPoint> &days, const ReportsState::DateStyle &style);

    // Where the marks are drawn at the current size.
    [[nodiscard]] ChartModel::PlotFrame frame() const;

    [[nodiscard]] QSize sizeHint() const override;

    // Every bar of every day, the days in order and each day's bars from the baseline up.
    [[nodiscard]] int accessibleBarCount() const override;
    [[nodiscard]] AccessibleBar accessibleBar(int index) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<AnalyticsPoint> m_days;
    std::vector<ChartModel::Column> m_columns;
    // (column, bar) of each accessible bar.
    std::vector<std::pair<int, int>> m_barOrder;
    ChartModel::ValueAxis m_axis;
};

// The activity of one day by hour, in minutes, with a place for each of the 24 hours.
class HourChart : public AccessibleBarChart
{
    Q_OBJECT

public:
    explicit HourChart(QWidget *parent = nullptr);

    void setHours(const std::vector<UsageRow> &hours);

    [[nodiscard]] ChartModel::PlotFrame frame() const;

    [[nodiscard]] QSize sizeHint() const override;

    // The bars in the order of the rows.
    [[nodiscard]] int accessibleBarCount() const override;
    [[nodiscard]] AccessibleBar accessibleBar(int index) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Bar `index` of m_bars, stacked on the bars of its hour before it.
    [[nodiscard]] QRectF barRect(const ChartModel::PlotFrame &plot, std::size_t index) const;

    std::vector<UsageRow> m_hours;
    std::vector<ChartModel::HourBar> m_bars;
    // Where each bar starts, in minutes: rows of one hour stack.
    std::vector<double> m_barBases;
    ChartModel::ValueAxis m_axis;
};

} // namespace ombrel
