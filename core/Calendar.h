#pragma once

#include "Date.h"
#include "DateInterval.h"

#include <optional>
#include <string_view>

namespace date {
class time_zone;
}

namespace ombrel {

// The calendar units that reports use.
enum class CalendarUnit { hour, day, weekOfYear, month };

// A Gregorian calendar in one time zone with a first weekday (1 = Sunday ... 7 = Saturday).
// Every report computation takes one as an argument; core never reads the system's zone.
// Operations refuse a date that is not finite or lies beyond about ten thousand years from now:
// they return none instead of overflowing.
class Calendar
{
public:
    // Throws Error when the zone name is not known to the system's time-zone database or the
    // weekday is outside 1 to 7.
    Calendar(std::string_view zoneName, int firstWeekday);
    explicit Calendar(const date::time_zone *zone, int firstWeekday = 1);

    // Coordinated Universal Time with weeks starting on Sunday.
    [[nodiscard]] static Calendar utc(int firstWeekday = 1);

    [[nodiscard]] std::string_view zoneName() const;
    [[nodiscard]] int firstWeekday() const { return m_firstWeekday; }

    // The first instant of the local day that contains `d`. Where midnight does not exist (a
    // transition at 00:00) that is the transition instant; a repeated midnight gives the earlier.
    [[nodiscard]] std::optional<Date> startOfDay(Date d) const;

    // The interval of the unit that contains `d`: its start inclusive, its end the start of the
    // next such unit. Days last 23 or 25 hours across daylight-saving changes; an hour is cut
    // short where the zone's offset changes inside it, so that all of it shows one local hour.
    [[nodiscard]] std::optional<DateInterval> dateInterval(CalendarUnit unit, Date d) const;

    // The local hour of `d`, 0 to 23.
    [[nodiscard]] std::optional<int> hour(Date d) const;

    // `d` moved by `days` local days, keeping the local wall-clock time. A wall-clock time that
    // does not exist on the target day moves forward by the length of the gap.
    [[nodiscard]] std::optional<Date> addingDays(int days, Date d) const;

private:
    const date::time_zone *m_zone;
    int m_firstWeekday;
};

} // namespace ombrel
