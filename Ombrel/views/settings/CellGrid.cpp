/*
 * Lays a list of child widgets out in a grid whose column count comes from the current width. The
 * width passes through columnCount, then columnWidth, and the tallest cell's size hint gives the
 * height of a row. heightForWidth and place use the same arithmetic, so the height told to a
 * layout matches where the cells end up; change them together.
 */
#include "views/settings/CellGrid.h"

#include <QResizeEvent>

#include <algorithm>

namespace ombrel {

CellGrid::CellGrid(int minColumn, int maxColumn, int columnSpacing, int rowSpacing, QWidget *parent)
    : QWidget(parent)
    , m_minColumn(minColumn)
    , m_maxColumn(maxColumn)
    , m_columnSpacing(columnSpacing)
    , m_rowSpacing(rowSpacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CellGrid::setCells(std::vector<QWidget *> cells)
{
    // Cells that are in both the old and the new list are kept, so a caller may pass some of them
    // again.
    for (QWidget *cell : m_cells) {
        // A cell may be going away from inside its own click: deleted later.
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
            cell->hide();
            cell->deleteLater();
        }
    }
    m_cells = std::move(cells);
    // setParent hides a widget, so show has to follow it.
    for (QWidget *cell : m_cells) {
        cell->setParent(this);
        cell->show();
    }
    updateGeometry();
    // A resize event comes only if the size changes, so the new cells are placed here as well.
    place();
}

int CellGrid::columnCount(int width) const
{
    // n columns need n least widths and n - 1 gaps, hence the one gap added to the width. With a
    // least width of 100 and a gap of 10, 320 gives 330 / 110 = 3 columns, while 319 gives 2. One
    // column remains however narrow the grid is.
    return std::max(1, (width + m_columnSpacing) / (m_minColumn + m_columnSpacing));
}

int CellGrid::columnWidth(int width) const
{
    const int columns = columnCount(width);
    const int room = (width - m_columnSpacing * (columns - 1)) / columns;
    // The upper bound leaves spare room at the right; the lower one keeps a very narrow grid from
    // giving a width of zero or less.
    return std::clamp(room, 1, m_maxColumn);
}

int CellGrid::cellHeight() const
{
    int height = 0;
    for (const QWidget *cell : m_cells)
        height = std::max(height, cell->sizeHint().height());
    return height;
}

int CellGrid::heightForWidth(int width) const
{
    if (m_cells.empty())
        return 0;
    const int columns = columnCount(width);
    // Rounds up, so a part-filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, with
    // 2 gaps between them.
    const int rows = (static_cast<int>(m_cells.size()) + columns - 1) / columns;
    return rows * cellHeight() + (rows - 1) * m_rowSpacing;
}

QSize CellGrid::sizeHint() const
{
    // The preferred width is four columns at their least width.
    const int width = 4 * m_minColumn + 3 * m_columnSpacing;
    return {width, heightForWidth(width)};
}

QSize CellGrid::minimumSizeHint() const
{
    return {m_minColumn, m_cells.empty() ? 0 : cellHeight()};
}

void CellGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void CellGrid::place()
{
    const int columns = columnCount(width());
    const int column = columnWidth(width());
    const int height = cellHeight();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int col = static_cast<int>(i) % columns;
        m_cells[i]->setGeometry(
            col * (column + m_columnSpacing), row * (height + m_rowSpacing), column, height);
    }
}

} // namespace ombrel
