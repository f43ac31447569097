#pragma once

#include "Children.h"
#include "ShownChildren.h"

#include "views/TodayView.h"

#include <QLayout>

#include <vector>

namespace ombrel::test {

// The rows of today's intervals that the Today page shows, top to bottom.
inline std::vector<IntervalRowView *> intervalRows(const TodayView &page)
{
    return shownInLayout<IntervalRowView>(
        *child<QWidget>(page, QStringLiteral("intervalList"))->layout());
}

} // namespace ombrel::test
