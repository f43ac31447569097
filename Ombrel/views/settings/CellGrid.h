#pragma once

#include <QWidget>

#include <vector>

namespace ombrel {

// Lays its cells out in as many columns as fit its width, each column between a least and a
// largest width, cells filling their column at their own height. Its height follows its width.
class CellGrid : public QWidget
{
    Q_OBJECT

public:
    CellGrid(int minColumn, int maxColumn, int columnSpacing, int rowSpacing, QWidget *parent);

    // Takes the cells as children, replacing the earlier ones, which are deleted later.
    void setCells(std::vector<QWidget *> cells);
    [[nodiscard]] const std::vector<QWidget *> &cells() const { return m_cells; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // How many columns fit `width`, and how wide each is then.
    [[nodiscard]] int columnCount(int width) const;
    [[nodiscard]] int columnWidth(int width) const;
    void place();
    [[nodiscard]] int cellHeight() const;

    int m_minColumn;
    int m_maxColumn;
    int m_columnSpacing;
    int m_rowSpacing;
    std::vector<QWidget *> m_cells;
};

} // namespace ombrel
