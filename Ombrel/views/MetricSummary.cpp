/*
 * Lays out three tiles of equal stretch and fills them from metrics reports. The constructor makes
 * the labels and then calls setReports() with a default report, so no tile starts blank. Each call
 * formats the figures and hands them tile by tile to setTile(), which touches a label only when
 * its content differs. The tile's index ties the titles, names and colours in the constructor to
 * the values in setReports(), so their orders must match.
 */
#include "views/MetricSummary.h"

#include "kit/ViewKit.h"
#include "views/DurationText.h"
#include "views/TodayState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// 29 * 0.75 is 21.75, cut to 21: the smallest pixel size setTile() shrinks a figure to.
constexpr double kValueShrink = 0.75;

} // namespace

MetricSummary::MetricSummary(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"metricSummary"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    const std::array<QString, 3> titles{u"Screen time"_s, u"Active focus"_s, u"Pomodoros"_s};
    const std::array<QString, 3> names{u"screenTime"_s, u"activeFocus"_s, u"pomodoros"_s};
    const std::array<const AdaptiveColor *, 3> colors{
        &OmbrelTheme::accent(), &OmbrelTheme::focus(), &OmbrelTheme::violet()};
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        Tile &tile = m_tiles[i];
        tile.frame = new QWidget(this);
        tile.frame->setObjectName(u"metricTile%1"_s.arg(i));
        auto *tileLayout = new QVBoxLayout(tile.frame);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->setSpacing(8);
        tile.title = ViewKit::plainLabel(ViewKit::subheadlineFont(), tile.frame);
        tile.title->setText(titles[i]);
        ViewKit::setForeground(tile.title, OmbrelTheme::muted());
        tile.value = ViewKit::plainLabel(ViewKit::figureFont(29), tile.frame);
        tile.value->setObjectName(names[i] + u"Value"_s);
        ViewKit::setForeground(tile.value, *colors[i]);
        tile.comparison = ViewKit::plainLabel(ViewKit::captionFont(), tile.frame);
        tile.comparison->setObjectName(names[i] + u"Comparison"_s);
        ViewKit::setForeground(tile.comparison, OmbrelTheme::muted());
        // Stays hidden until setTile() is given a comparison.
        tile.comparison->hide();
        tileLayout->addWidget(tile.title);
        tileLayout->addWidget(tile.value);
        tileLayout->addWidget(tile.comparison);
        tileLayout->addStretch(1);
        layout->addWidget(tile.frame, 1, Qt::AlignTop);
    }
    setReports(MetricsReport{});
}

// The figures come from report, while the comparisons of the two durations set comparisonCurrent
// against previous. The Pomodoros comparison is made from previous alone.
void MetricSummary::setReports(const MetricsReport &report,
                               const std::optional<MetricsReport> &comparisonCurrent,
                               const std::optional<MetricsReport> &previous)
{
    // Reads one field through a member pointer and turns a missing report into an empty optional
    // instead of dereferencing it.
    auto value = [](const std::optional<MetricsReport> &r, double MetricsReport::*field) {
        return r ? std::optional<double>((*r).*field) : std::nullopt;
    };
    setTile(m_tiles[0],
            formatDuration(report.screenSeconds),
            MetricTiles::comparisonText(value(comparisonCurrent, &MetricsReport::screenSeconds),
                                        value(previous, &MetricsReport::screenSeconds)));
    setTile(m_tiles[1],
            formatDuration(report.focusSeconds),
            MetricTiles::comparisonText(value(comparisonCurrent, &MetricsReport::focusSeconds),
                                        value(previous, &MetricsReport::focusSeconds)));
    setTile(m_tiles[2],
            QString::number(report.completedPomodoros),
            MetricTiles::pomodorosComparison(previous));
}

void MetricSummary::setTile(Tile &tile,
                            const QString &value,
                            const std::optional<QString> &comparison)
{
    bool changed = false;
    if (tile.value->text() != value) {
        // Shrink a long figure to three quarters of its size before it is cut.
        QFont font = ViewKit::figureFont(29);
        const int width = tile.frame->width();
        const int smallest = static_cast<int>(29 * kValueShrink);
        // Steps down one pixel at a time until the figure fits or 21 is reached; a frame without
        // width leaves the size full.
        while (width > 0 && font.pixelSize() > smallest &&
               QFontMetrics(font).horizontalAdvance(value) > width)
            font.setPixelSize(font.pixelSize() - 1);
        tile.value->setFont(font);
        tile.value->setText(value);
        changed = true;
    }
    if (comparison)
        changed |= ViewKit::setTextIfChanged(tile.comparison, *comparison);
    // The two sides are equal when the label is hidden with a comparison to show, or shown without
    // one. isHidden() reads the label's own flag; isVisible() would also be false while a parent
    // is not shown.
    if (tile.comparison->isHidden() == comparison.has_value()) {
        tile.comparison->setVisible(comparison.has_value());
        changed = true;
    }
    // The frame's name joins the tile's texts, as in "Screen time, 3h 5m" for 11100 seconds. The
    // test for an empty name makes sure a first one is set even if no label changed.
    if (changed || tile.frame->accessibleName().isEmpty()) {
        QString name = tile.title->text() + u", "_s + value;
        if (comparison)
            name += u", "_s + *comparison;
        tile.frame->setAccessibleName(name);
    }
}

} // namespace ombrel
