/*
 * Draws two bar charts and exposes their bars to assistive technology. A setter (setDays() or
 * setHours()) turns its rows into bars through ChartModel, chooses the value axis, and then calls
 * barsChanged(), which raises a revision number. The accessible elements compare that number with
 * the one they were made under, so those of replaced bars report themselves invalid. Painting and
 * accessible rectangles both start from frame(), which is worked out from the widget's current
 * size on each call, so the reported places match the drawn ones after a resize without any
 * bookkeeping.
 */
#include "views/ActivityCharts.h"

#include "OmbrelTheme.h"
#include "kit/Hairline.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCategoryChartHeight = 210;
constexpr int kHourChartHeight = 200;
constexpr qreal kTopMargin = 8;
constexpr qreal kBottomMargin = 20;
constexpr qreal kTitleWidth = 16;

// plotArea() measures tick labels with this font and paintAxes() draws with it. Both have to use
// the same one, or the labels would not fit the room reserved for them.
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
    // The 6 is the gap between the tick labels and the plot. With a widest label of 20 pixels the
    // plot starts at 16 + 20 + 6 = 42, and paintAxes() gets the label box back as 42 - 16 - 6 =
    // 20, so a change here has to be made there too.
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
        const HairlineBand band =
            hairlineBand(painter, Qt::Horizontal, std::round(frame.yFor(tick)));
        const qreal y = band.middle();
        QPen pen(line, band.thickness, Qt::SolidLine, Qt::FlatCap);
        // The line at zero stays solid because the bars stand on it; the ticks above it are
        // dotted.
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

    // The translation and rotation must not reach the slot labels below, nor the bars that the
    // caller paints afterwards with the same painter.
    painter.save();
    painter.setPen(muted);
    // After the turn by -90 degrees, x runs up the widget and y runs to the right. The title's box
    // is therefore as wide as the plot is tall and centred on its middle, and its top at -ascent
    // falls on the widget's left edge.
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
    // The lower bound of 1 keeps a frame without slots from dividing by zero.
    const qreal slotWidth = frame.plot.width() / std::max(1, frame.slots);
    // A label needs its width plus a gap of 6. With a widest label of 30 and slots 20 wide, 36 /
    // 20 rounds up to 2, so every second slot may keep its label. The floor of 1.0 covers a widget
    // so narrow that the slot width is zero or negative.
    const int every =
        std::max(1, static_cast<int>(std::ceil((widest + 6) / std::max(1.0, slotWidth))));
    painter.setPen(muted);
    for (const auto &[index, text] : slotLabels) {
        // The test is on the slot index, not on the position in the list. Hour labels at 0, 3, 6
        // and so on, with `every` at 2, leave 0, 6, 12 and 18.
        if (index % every != 0)
            continue;
        const QRectF slot = frame.slotRect(index);
        const QRectF box(
            slot.center().x() - widest, frame.plot.bottom() + 3, widest * 2, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

// One bar of a chart. It reads the chart each time it is asked, and goes invalid once the
// chart's bars change, since its index may then name another bar or none.
class BarAccessible final : public QAccessibleInterface
{
public:
    // The revision is recorded here once and not updated later, so the element stands for the bars
    // of this moment.
    BarAccessible(AccessibleBarChart *chart, int index)
        : m_chart(chart)
        , m_index(index)
        , m_revision(chart->barsRevision())
    {}

    [[nodiscard]] bool isValid() const override
    {
        // The order matters: the pointer is null once the widget is gone, and the other two tests
        // read through it.
        return m_chart && m_chart->barsRevision() == m_revision &&
               m_index < m_chart->accessibleBarCount();
    }
    // A bar has no QObject of its own, which is why window() has to go through the chart's element
    // to find one.
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override
    {
        const QAccessibleInterface *chart = parent();
        return chart ? chart->window() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        return m_chart ? QAccessible::queryAccessibleInterface(m_chart.data()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        // Both charts look the index up with at(), which throws when it is out of range, so a
        // stale element has to stop here and not ask for its bar.
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_chart->accessibleBar(m_index).label;
        // The duration is the bar's value; bridges that show no value for a graphic read the
        // description instead.
        case QAccessible::Value:
        case QAccessible::Description:
            return m_chart->accessibleBar(m_index).value;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid())
            return {};
        // The rectangle grows outwards to whole pixels, so a bar with fractional edges is still
        // covered completely. It is in widget coordinates until the shift to the screen on the
        // next line.
        const QRect local = m_chart->accessibleBar(m_index).rect.toAlignedRect();
        return local.translated(m_chart->mapToGlobal(QPoint(0, 0)));
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Graphic; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // A client that still holds an element of replaced bars sees it as invisible, just like a
        // bar of a hidden chart.
        if (!isValid() || !m_chart->isVisible())
            state.invisible = true;
        return state;
    }

private:
    // Does not own the chart, and turns null by itself when the widget is destroyed, since a
    // client may hold the element longer than that.
    QPointer<AccessibleBarChart> m_chart;
    int m_index;
    quint64 m_revision;
};

// The chart itself, whose children are its bars. The cache of Qt's accessibility keeps this
// element for the chart's lifetime; the bars' elements are made when first asked for and
// dropped when the bars change.
class BarChartAccessible final : public QAccessibleWidget
{
public:
    explicit BarChartAccessible(AccessibleBarChart *chart)
        : QAccessibleWidget(chart, QAccessible::Chart)
    {}
    // The bars' elements live in Qt's accessibility cache and not in this object, so they have to
    // be deleted explicitly or they would stay there after the chart.
    ~BarChartAccessible() override { dropBars(); }
    BarChartAccessible(const BarChartAccessible &) = delete;
    BarChartAccessible &operator=(const BarChartAccessible &) = delete;

    [[nodiscard]] int childCount() const override
    {
        const AccessibleBarChart *c = chart();
        return c ? c->accessibleBarCount() : 0;
    }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        AccessibleBarChart *c = chart();
        if (!c || index < 0 || index >= c->accessibleBarCount())
            return nullptr;
        // This has to come before the lookup: otherwise an index could find the element made for
        // an older bar at the same place. The members are mutable because Qt declares child()
        // const while the cache fills on demand.
        if (m_revision != c->barsRevision()) {
            dropBars();
            m_revision = c->barsRevision();
        }
        if (const auto found = m_bars.find(index); found != m_bars.end())
            return QAccessible::accessibleInterface(found->second);
        auto *bar = new BarAccessible(c, index);
        // Registering hands the element to Qt's cache, which then manages its memory. The map
        // keeps just the id, and a second request for the same index returns the same element.
        m_bars.emplace(index, QAccessible::registerAccessibleInterface(bar));
        return bar;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        const AccessibleBarChart *c = chart();
        // Until child() has been called for the current bars, the map still describes the old
        // ones, so no element is matched.
        if (!c || !child || m_revision != c->barsRevision())
            return -1;
        for (const auto &[index, id] : m_bars)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }

private:
    [[nodiscard]] AccessibleBarChart *chart() const
    {
        // widget() is null once the chart is destroyed and the cast passes that on, so callers
        // test the result.
        return qobject_cast<AccessibleBarChart *>(widget());
    }
    void dropBars() const
    {
        for (const auto &[index, id] : m_bars)
            QAccessible::deleteAccessibleInterface(id);
        m_bars.clear();
    }

    mutable std::map<int, QAccessible::Id> m_bars;
    mutable quint64 m_revision = 0;
};

// The cast accepts both charts through their common base. For other objects the null result lets
// Qt go on to its other factories.
QAccessibleInterface *barChartFactory(const QString &, QObject *object)
{
    if (auto *chart = qobject_cast<AccessibleBarChart *>(object))
        return new BarChartAccessible(chart);
    return nullptr;
}

} // namespace

AccessibleBarChart::AccessibleBarChart(QWidget *parent)
    : QWidget(parent)
{
    // Before any chart's element is asked for, so that none is made without its bars.
    static const bool installed = [] {
        // The initializer of a static local runs once, so the factory is installed with the first
        // chart and not again for later ones.
        QAccessible::installFactory(&barChartFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

void AccessibleBarChart::barsChanged()
{
    // The revision goes up before the event is sent, so a client that asks for children while
    // handling it gets elements of the new bars. For the same reason a setter must finish updating
    // its data before calling this.
    ++m_barsRevision;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

CategoryActivityChart::CategoryActivityChart(QWidget *parent)
    : AccessibleBarChart(parent)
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
    // The focus rule counts as well as the stack. With 3 hours of categories and 5 of focus the
    // axis must reach 5, or yFor() would cut the rule off at the top of the plot.
    for (const ChartModel::Column &column : m_columns)
        largest = std::max({largest, column.top(), column.ruleEnd});
    m_axis = ChartModel::valueAxis(largest);
    // Flattens the columns into one numbering. Two days with two bars and one bar give (0,0),
    // (0,1), (1,0), so index 2 is the first bar of the second day. It must be rebuilt with
    // m_columns, because accessibleBar() uses the pairs as unchecked indexes into it.
    m_barOrder.clear();
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        for (std::size_t j = 0; j < m_columns[i].bars.size(); ++j)
            m_barOrder.emplace_back(static_cast<int>(i), static_cast<int>(j));
    barsChanged();
    update();
}

int CategoryActivityChart::accessibleBarCount() const
{
    return static_cast<int>(m_barOrder.size());
}

AccessibleBarChart::AccessibleBar CategoryActivityChart::accessibleBar(int index) const
{
    const auto [column, row] = m_barOrder.at(static_cast<std::size_t>(index));
    const ChartModel::Segment &bar =
        m_columns[static_cast<std::size_t>(column)].bars[static_cast<std::size_t>(row)];
    return {frame().barRect(column, bar.from, bar.to), bar.accessibleLabel, bar.accessibleValue};
}

ChartModel::PlotFrame CategoryActivityChart::frame() const
{
    // Without days the chart still has one slot, so the axis can be laid out and painted.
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
            // A category with no time gives a bar without height, which is left out of the
            // painting but stays in the accessible list.
            if (r.height() <= 0)
                continue;
            painter.fillRect(r, bar.color->resolve(this));
        }
    }

    // The rules go over every bar, so that a day's focus reads against its whole column; a
    // border of the page's colour keeps a rule apart from a bar of like lightness (the muted
    // bar of the uncategorized in the dark scheme is nearly the focus colour).
    QPen halo(OmbrelTheme::paper().resolve(this), 5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // At 5 wide under a rule of 3, the halo shows 1 pixel on each side and also fills the gaps
    // between the dashes.
    painter.setPen(halo);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const QLineF line = ChartModel::ruleLine(plot, static_cast<int>(i), m_columns[i].ruleEnd);
        // A day without focus gives a line of length zero and gets neither halo nor rule.
        if (line.length() > 0)
            painter.drawLine(line);
    }
    QPen rule(
        OmbrelTheme::focus().resolve(this), 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    rule.setMiterLimit(10);
    // Qt measures dashes in pen widths: 4 points on and 2 off at a width of 3.
    rule.setDashPattern({4.0 / 3.0, 2.0 / 3.0});
    // ruleLine() runs from the baseline up, so with no offset the pattern begins with a full dash
    // at the baseline.
    rule.setDashOffset(0);
    painter.setPen(rule);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const QLineF line = ChartModel::ruleLine(plot, static_cast<int>(i), m_columns[i].ruleEnd);
        if (line.length() > 0)
            painter.drawLine(line);
    }
}

HourChart::HourChart(QWidget *parent)
    : AccessibleBarChart(parent)
{
    setObjectName(u"hourChart"_s);
    setFixedHeight(kHourChartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HourChart::setHours(const std::vector<UsageRow> &hours)
{
    // The second condition lets an empty list through, so the first call on a new chart sets the
    // axis even when there are no hours to show.
    if (hours == m_hours && !m_bars.empty())
        return;
    m_hours = hours;
    m_bars = ChartModel::hourBars(m_hours);
    double largest = 0;
    for (const ChartModel::HourBar &bar : m_bars)
        largest = std::max(largest, bar.minutes);
    m_axis = ChartModel::valueAxis(largest);
    // Rows of one hour stack, as bars of one place do.
    m_barBases.clear();
    std::array<double, 24> base{};
    for (const ChartModel::HourBar &bar : m_bars) {
        // Indexing without a check relies on ChartModel::hourBars() dropping rows whose hour is
        // outside 0 to 23.
        auto &top = base[static_cast<std::size_t>(bar.hour)];
        // The base is stored before the bar's own minutes are added. Rows of 20 and 15 minutes in
        // the same hour get bases 0 and 20, so the second spans 20 to 35. The list stays parallel
        // to m_bars, which barRect() depends on.
        m_barBases.push_back(top);
        top += bar.minutes;
    }
    barsChanged();
    update();
}

int HourChart::accessibleBarCount() const
{
    return static_cast<int>(m_bars.size());
}

AccessibleBarChart::AccessibleBar HourChart::accessibleBar(int index) const
{
    const auto i = static_cast<std::size_t>(index);
    const ChartModel::HourBar &bar = m_bars.at(i);
    return {barRect(frame(), i), bar.accessibleLabel, bar.accessibleValue};
}

QRectF HourChart::barRect(const ChartModel::PlotFrame &plot, std::size_t index) const
{
    const ChartModel::HourBar &bar = m_bars.at(index);
    // The checked lookup above also covers m_barBases, which has the same length. A bar takes at
    // most 0.7 of its slot's width.
    return plot.barRect(bar.hour, m_barBases[index], m_barBases[index] + bar.minutes, 0.7);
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
    // Slot indexes equal hours here. Labelling every third one is the densest case, and
    // paintAxes() may thin them further.
    for (int hour = 0; hour < 24; hour += 3)
        labels.emplace_back(hour, QString::number(hour));
    paintAxes(painter, this, plot, u"Minutes"_s, labels);
    const QColor cyan = OmbrelTheme::cyan().resolve(this);
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const QRectF r = barRect(plot, i);
        if (r.height() > 0)
            painter.fillRect(r, cyan);
    }
}

} // namespace ombrel
