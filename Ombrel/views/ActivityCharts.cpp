#include "views/ActivityCharts.h"

#include "OmbrelTheme.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCategoryChartHeight = 210;
constexpr int kHourChartHeight = 200;
constexpr qreal kTopMargin = 8;
constexpr qreal kBottomMargin = 20;
constexpr qreal kTitleWidth = 16;

QFont axisFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

// The plot inside `area`: room on the left for the axis title and the widest tick label, and
// below for the slot labels.
QRectF plotArea(const QRectF &area, const ChartModel::ValueAxis &axis)
{
    const QFontMetricsF metrics(axisFont());
    const QLocale locale;
    qreal labelWidth = 0;
    for (const double tick : axis.ticks())
        labelWidth = std::max(
            labelWidth, metrics.horizontalAdvance(ChartModel::tickLabel(tick, axis.step, locale)));
    const qreal left = kTitleWidth + labelWidth + 6;
    return area.adjusted(left, kTopMargin, -4, -kBottomMargin);
}

// Gridlines, tick labels, the rotated axis title and the slot labels (thinned so that they
// never overlap).
void paintAxes(QPainter &painter,
               const QWidget *widget,
               const ChartModel::PlotFrame &frame,
               const QString &title,
               const std::vector<std::pair<int, QString>> &slotLabels)
{
    const QColor line = OmbrelTheme::line().resolve(widget);
    const QColor muted = OmbrelTheme::muted().resolve(widget);
    const QLocale locale;
    painter.setFont(axisFont());
    const QFontMetricsF metrics(painter.font());

    for (const double tick : frame.axis.ticks()) {
        const qreal y = std::round(frame.yFor(tick)) + 0.5;
        QPen pen(line, 1);
        if (tick > 0)
            pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(frame.plot.left(), y), QPointF(frame.plot.right(), y));
        painter.setPen(muted);
        const QString text = ChartModel::tickLabel(tick, frame.axis.step, locale);
        const QRectF box(kTitleWidth,
                         y - metrics.height() / 2,
                         frame.plot.left() - kTitleWidth - 6,
                         metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    }

    painter.save();
    painter.setPen(muted);
    painter.translate(metrics.ascent(), frame.plot.center().y());
    painter.rotate(-90);
    painter.drawText(
        QRectF(-frame.plot.height() / 2, -metrics.ascent(), frame.plot.height(), metrics.height()),
        Qt::AlignCenter,
        title);
    painter.restore();

    qreal widest = 0;
    for (const auto &[index, text] : slotLabels)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const qreal slotWidth = frame.plot.width() / std::max(1, frame.slots);
    const int every =
        std::max(1, static_cast<int>(std::ceil((widest + 6) / std::max(1.0, slotWidth))));
    painter.setPen(muted);
    for (const auto &[index, text] : slotLabels) {
        if (index % every != 0)
            continue;
        const QRectF slot = frame.slotRect(index);
        const QRectF box(
            slot.center().x() - widest, frame.plot.bottom() + 3, widest * 2, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

} // namespace

CategoryActivityChart::CategoryActivityChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"categoryActivityChart"_s);
    setFixedHeight(kCategoryChartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CategoryActivityChart::setDays(const std::vector<AnalyticsPoint> &days,
                                    const ReportsState::DateStyle &style)
{
    if (days == m_days && !m_columns.empty() == !days.empty())
        return;
    m_days = days;
    m_columns = ChartModel::categoryColumns(m_days, style);
    double largest = 0;
    for (const ChartModel::Column &column : m_columns)
        largest = std::max({largest, column.top(), column.ruleEnd});
    m_axis = ChartModel::valueAxis(largest);
    QStringList names;
    for (const ChartModel::Column &column : m_columns)
        for (const ChartModel::Segment &bar : column.bars)
            names << bar.accessibleLabel + u": "_s + bar.accessibleValue;
    setAccessibleDescription(names.join(u"; "_s));
    update();
}

ChartModel::PlotFrame CategoryActivityChart::frame() const
{
    return {plotArea(QRectF(rect()), m_axis),
            static_cast<int>(std::max<std::size_t>(1, m_columns.size())),
            m_axis};
}

QSize CategoryActivityChart::sizeHint() const
{
    return {480, kCategoryChartHeight};
}

void CategoryActivityChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ChartModel::PlotFrame plot = frame();

    std::vector<std::pair<int, QString>> labels;
    labels.reserve(m_columns.size());
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        labels.emplace_back(static_cast<int>(i), m_columns[i].label);
    paintAxes(painter, this, plot, u"Hours"_s, labels);

    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const ChartModel::Column &column = m_columns[i];
        for (const ChartModel::Segment &bar : column.bars) {
            const QRectF r = plot.barRect(static_cast<int>(i), bar.from, bar.to);
            if (r.height() <= 0)
                continue;
            painter.fillRect(r, bar.color->resolve(this));
        }
    }

    // The rules go over every bar, so that a day's focus reads against its whole column.
    QPen rule(
        OmbrelTheme::focus().resolve(this), 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    rule.setMiterLimit(10);
    // Qt measures dashes in pen widths: 4 points on and 2 off at a width of 3.
    rule.setDashPattern({4.0 / 3.0, 2.0 / 3.0});
    rule.setDashOffset(0);
    painter.setPen(rule);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const QLineF line = ChartModel::ruleLine(plot, static_cast<int>(i), m_columns[i].ruleEnd);
        if (line.length() > 0)
            painter.drawLine(line);
    }
}

HourChart::HourChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"hourChart"_s);
    setFixedHeight(kHourChartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HourChart::setHours(const std::vector<UsageRow> &hours)
{
    if (hours == m_hours && !m_bars.empty())
        return;
    m_hours = hours;
    m_bars = ChartModel::hourBars(m_hours);
    double largest = 0;
    for (const ChartModel::HourBar &bar : m_bars)
        largest = std::max(largest, bar.minutes);
    m_axis = ChartModel::valueAxis(largest);
    QStringList names;
    for (const ChartModel::HourBar &bar : m_bars)
        names << bar.accessibleLabel + u": "_s + bar.accessibleValue;
    setAccessibleDescription(names.join(u"; "_s));
    update();
}

ChartModel::PlotFrame HourChart::frame() const
{
    return {plotArea(QRectF(rect()), m_axis), 24, m_axis};
}

QSize HourChart::sizeHint() const
{
    return {480, kHourChartHeight};
}

void HourChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ChartModel::PlotFrame plot = frame();
    std::vector<std::pair<int, QString>> labels;
    for (int hour = 0; hour < 24; hour += 3)
        labels.emplace_back(hour, QString::number(hour));
    paintAxes(painter, this, plot, u"Minutes"_s, labels);
    const QColor cyan = OmbrelTheme::cyan().resolve(this);
    // Rows of one hour stack, as bars of one place do.
    std::array<double, 24> base{};
    for (const ChartModel::HourBar &bar : m_bars) {
        const auto slot = static_cast<std::size_t>(bar.hour);
        const QRectF r = plot.barRect(bar.hour, base[slot], base[slot] + bar.minutes, 0.7);
        base[slot] += bar.minutes;
        if (r.height() > 0)
            painter.fillRect(r, cyan);
    }
}

} // namespace ombrel
