#pragma once

#include "MetricsReport.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace ombrel {

// The three summary tiles (screen time, active focus, Pomodoros), with comparison lines when a
// prior span is given. Assigning equal values changes no label.
class MetricSummary : public QWidget
{
    Q_OBJECT

public:
    explicit MetricSummary(QWidget *parent = nullptr);

    void setReports(const MetricsReport &report,
                    const std::optional<MetricsReport> &comparisonCurrent = std::nullopt,
                    const std::optional<MetricsReport> &previous = std::nullopt);

    struct Tile
    {
        QWidget *frame = nullptr;
        QLabel *title = nullptr;
        QLabel *value = nullptr;
        QLabel *comparison = nullptr;
    };
    [[nodiscard]] const Tile &tile(int index) const
    {
        return m_tiles.at(static_cast<std::size_t>(index));
    }

private:
    void setTile(Tile &tile, const QString &value, const std::optional<QString> &comparison);

    std::array<Tile, 3> m_tiles;
};

} // namespace ombrel
