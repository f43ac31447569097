#include "ReportPeriod.h"

namespace ombrel {

std::string_view rawValue(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::day:
        return "Day";
    case ReportPeriod::week:
        return "Week";
    case ReportPeriod::month:
        return "Month";
    }
    return "Day";
}

std::optional<ReportPeriod> reportPeriodFromRaw(std::string_view raw)
{
    for (ReportPeriod period : allReportPeriods())
        if (rawValue(period) == raw)
            return period;
    return std::nullopt;
}

const std::array<ReportPeriod, 3> &allReportPeriods()
{
    static constexpr std::array<ReportPeriod, 3> all{
        ReportPeriod::day, ReportPeriod::week, ReportPeriod::month};
    return all;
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
    return CalendarUnit::day;
}

} // namespace ombrel
