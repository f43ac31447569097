#pragma once

#include "AnalyticsPoint.h"
#include "UsageRow.h"
#include "views/ChartModel.h"

#include <QWidget>

#include <vector>

namespace ombrel {

// The activity of a week or month, day by day: each day's categories stacked in the day's own
// order from the baseline, in hours, with a dashed rule up to the day's active focus.
class CategoryActivityChart : public QWidget
{
    Q_OBJECT

public:
    explicit CategoryActivityChart(QWidget *parent = nullptr);

    // Repaints only when the days differ from those shown.
    void setDays(const std::vector<AnalyticsPoint> &days, const ReportsState::DateStyle &style);

    [[nodiscard]] const std::vector<ChartModel::Column> &columns() const { return m_columns; }
    // Where the marks are drawn at the current size.
    [[nodiscard]] ChartModel::PlotFrame frame() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<AnalyticsPoint> m_days;
    std::vector<ChartModel::Column> m_columns;
    ChartModel::ValueAxis m_axis;
};

// The activity of one day by hour, in minutes, with a place for each of the 24 hours.
class HourChart : public QWidget
{
    Q_OBJECT

public:
    explicit HourChart(QWidget *parent = nullptr);

    void setHours(const std::vector<UsageRow> &hours);

    [[nodiscard]] const std::vector<ChartModel::HourBar> &bars() const { return m_bars; }
    [[nodiscard]] ChartModel::PlotFrame frame() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<UsageRow> m_hours;
    std::vector<ChartModel::HourBar> m_bars;
    ChartModel::ValueAxis m_axis;
};

} // namespace ombrel
