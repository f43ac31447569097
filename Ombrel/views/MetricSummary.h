#pragma once

#include "MetricsReport.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace ombrel {

// The three summary tiles (screen time, active focus, Pomodoros), with comparison lines when a
// prior span is given. Assigning equal values changes no label. Each tile's figure is named after
// it ("screenTimeValue", "activeFocusValue", "pomodorosValue"), its comparison likewise
// ("…Comparison").
class MetricSummary : public QWidget
{
    Q_OBJECT

public:
    explicit MetricSummary(QWidget *parent = nullptr);

    void setReports(const MetricsReport &report,
                    const std::optional<MetricsReport> &comparisonCurrent = std::nullopt,
                    const std::optional<MetricsReport> &previous = std::nullopt);

private:
    struct Tile
    {
        QWidget *frame = nullptr;
        QLabel *title = nullptr;
        QLabel *value = nullptr;
        QLabel *comparison = nullptr;
    };

    void setTile(Tile &tile, const QString &value, const std::optional<QString> &comparison);

    std::array<Tile, 3> m_tiles;
};

} // namespace ombrel
