#pragma once

// Qt first: moc cannot read <compare> from the standard library on its own.
#include <QString>

#include "Uuid.h"

namespace ombrel::TodayState {

// What one interval row shows.
struct IntervalRow
{
    Uuid id;
    QString time;
    QString bundleID;
    QString appName;
    QString title;
    QString subtitle;
    QString duration;
    bool operator==(const IntervalRow &) const = default;
};

} // namespace ombrel::TodayState
