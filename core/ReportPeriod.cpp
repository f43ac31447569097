/*
 * Maps report periods to and from their text through one shared table, and to calendar units
 * through a switch.
 */
#include "ReportPeriod.h"

#include "EnumTable.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<ReportPeriod, 3> kReportPeriods{{{
    {ReportPeriod::day, "Day"},
    {ReportPeriod::week, "Week"},
    {ReportPeriod::month, "Month"},
}}};
static_assert(kReportPeriods.inDeclaredOrder());

} // namespace

std::string_view rawValue(ReportPeriod value)
{
    return kReportPeriods.raw(value);
}

std::optional<ReportPeriod> reportPeriodFromRaw(std::string_view raw)
{
    return kReportPeriods.parse(raw);
}

const std::array<ReportPeriod, 3> &allReportPeriods()
{
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<ReportPeriod, 3> kAll = kReportPeriods.cases();
    return kAll;
}

CalendarUnit calendarUnit(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::day:
        return CalendarUnit::day;
    case ReportPeriod::week:
        return CalendarUnit::weekOfYear;
    case ReportPeriod::month:
        return CalendarUnit::month;
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast.
    return CalendarUnit::day;
}

} // namespace ombrel
