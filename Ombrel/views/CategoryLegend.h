#pragma once

#include "views/ReportsState.h"

#include <QSize>
#include <QWidget>

#include <vector>

namespace ombrel {

// The category legend: a dot and a name per category, then the focus rule's entry, in as many
// columns of at least 120 pixels as the width allows.
class CategoryLegend : public QWidget
{
    Q_OBJECT

public:
    explicit CategoryLegend(QWidget *parent = nullptr);

    void setEntries(std::vector<ReportsState::LegendEntry> entries);
    [[nodiscard]] const std::vector<ReportsState::LegendEntry> &entries() const
    {
        return m_entries;
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int columnsFor(int width) const;

    std::vector<ReportsState::LegendEntry> m_entries;
};

} // namespace ombrel
