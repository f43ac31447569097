#pragma once

#include "Children.h"

#include "views/settings/BlockedAppPicker.h"
#include "views/settings/CellGrid.h"

#include <QString>

#include <vector>

namespace ombrel::test {

// The cells of the picker's two groups, the often distracting first, in the order shown; a
// hidden group shows none.
inline std::vector<PickerCell *> pickerCells(const BlockedAppPicker &picker)
{
    std::vector<PickerCell *> cells;
    for (const char *group : {"pickerDistracting", "pickerOther"}) {
        const auto *grid = child<CellGrid>(picker, QString::fromLatin1(group));
        if (grid->isHidden())
            continue;
        for (QWidget *cell : grid->cells())
            cells.push_back(qobject_cast<PickerCell *>(cell));
    }
    return cells;
}

// The shown cell of the application `id`, else none.
inline PickerCell *pickerCell(const BlockedAppPicker &picker, const QString &id)
{
    for (PickerCell *cell : pickerCells(picker))
        if (cell->objectName() == QStringLiteral("pickerCell:") + id)
            return cell;
    return nullptr;
}

} // namespace ombrel::test
