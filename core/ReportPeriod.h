#pragma once

#include "Calendar.h"

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// The span of calendar time a report covers, in the order the period picker lists them.
enum class ReportPeriod { day, week, month };

// "Day", "Week", "Month": the picker's text and the period's identifier.
[[nodiscard]] std::string_view rawValue(ReportPeriod period);
[[nodiscard]] inline std::string_view id(ReportPeriod period)
{
    return rawValue(period);
}
// The period whose raw text is exactly `raw` (case matters: "day" is none), or none.
[[nodiscard]] std::optional<ReportPeriod> reportPeriodFromRaw(std::string_view raw);
// [day, week, month].
[[nodiscard]] const std::array<ReportPeriod, 3> &allReportPeriods();

// The calendar unit of the period: day, week of year or month.
[[nodiscard]] CalendarUnit calendarUnit(ReportPeriod period);

} // namespace ombrel
