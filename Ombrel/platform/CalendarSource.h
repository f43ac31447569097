#pragma once

#include "Calendar.h"

namespace ombrel::platform {

// The user's current calendar: the system time zone and the locale's first weekday. Asked for
// each report, so a change of zone or locale applies to the next one.
class CalendarSource
{
public:
    virtual ~CalendarSource() = default;

    // Never throws: a zone the time-zone database does not know gives UTC.
    [[nodiscard]] virtual Calendar calendar() const = 0;
};

} // namespace ombrel::platform
