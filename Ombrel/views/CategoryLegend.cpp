/*
 * Paints a legend as a grid of symbols and names that is filled row by row and whose column count
 * follows the width. heightForWidth() and paintEvent() both derive their columns from columnsFor()
 * and their row height from the font, so they have to change together or entries would be cut off.
 */
#include "views/CategoryLegend.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"

#include <QPainter>
#include <QPen>
#include <QSizePolicy>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {
constexpr int kLegendColumn = 120;
constexpr int kLegendRowSpacing = 10;
} // namespace

CategoryLegend::CategoryLegend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"categoryLegend"_s);
    setFont(ViewKit::captionFont());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts consult this flag in the policy, and without it they would not ask for the height
    // that fits a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CategoryLegend::setEntries(std::vector<ReportsState::LegendEntry> entries)
{
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    // A different number of entries can change the number of rows, so the layout has to ask for
    // the height again; a repaint alone would keep the old one.
    updateGeometry();
    update();
}

int CategoryLegend::columnsFor(int width) const
{
    // Below 120 pixels the division gives 0, and the callers divide by the result.
    return std::max(1, width / kLegendColumn);
}

int CategoryLegend::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 5 entries in 2 columns give (5 + 1) / 2 = 3 rows, which take three lines and two
    // gaps.
    const int rows = static_cast<int>((m_entries.size() + columns - 1) / columns);
    const int line = fontMetrics().height();
    return rows == 0 ? 0 : rows * line + (rows - 1) * kLegendRowSpacing;
}

QSize CategoryLegend::sizeHint() const
{
    return {kLegendColumn * 4, heightForWidth(kLegendColumn * 4)};
}

void CategoryLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int columns = columnsFor(width());
    // The columns share the full width, so 300 pixels make 2 cells of 150 and not of 120.
    const qreal cell = static_cast<qreal>(width()) / columns;
    const int line = fontMetrics().height();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ReportsState::LegendEntry &entry = m_entries[i];
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const QPointF origin(column * cell, row * (line + kLegendRowSpacing));
        const QColor color = entry.color->resolve(this);
        const qreal middle = origin.y() + line / 2.0;
        qreal textLeft = origin.x() + 8 + 6;
        if (entry.focusRule) {
            // The symbol of the dashed rule: a short diagonal stroke.
            painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(origin.x(), middle + 5), QPointF(origin.x() + 10, middle - 5));
            textLeft = origin.x() + 10 + 6;
            painter.setPen(color);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(QRectF(origin.x(), middle - 4, 8, 8));
            painter.setPen(palette().color(QPalette::WindowText));
        }
        // Leaves out the symbol and a margin of 4: in a cell of 150, a name after a dot has 150 -
        // 14 - 4 = 132 pixels before it is elided.
        const QRectF text(textLeft, origin.y(), cell - (textLeft - origin.x()) - 4, line);
        painter.drawText(text,
                         Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(entry.name, Qt::ElideRight, int(text.width())));
    }
}

} // namespace ombrel
