#include "Calendar.h"

#include "Error.h"

#include <date/tz.h>

#include <cmath>
#include <string>

namespace ombrel {

namespace {

using std::chrono::seconds;

// About ten thousand years either side of 2001: far beyond any real record, far inside what the
// 64-bit second counts and the civil-date arithmetic can hold.
constexpr double kLimit = 3.2e11;
constexpr std::int64_t kLimitDays = 3'700'000;

bool inRange(Date d)
{
    return std::isfinite(d) && d > -kLimit && d < kLimit;
}

struct Instant
{
    date::sys_seconds whole;
    double fraction; // 0 <= fraction < 1
};

Instant split(Date d)
{
    double unix = std::floor(d) + kSecondsFrom1970To2001;
    double fraction = d - std::floor(d);
    return {date::sys_seconds(seconds(static_cast<std::int64_t>(unix))), fraction};
}

Date toDate(date::sys_seconds t, double fraction = 0)
{
    return static_cast<double>(t.time_since_epoch().count()) - kSecondsFrom1970To2001 + fraction;
}

} // namespace

Calendar::Calendar(std::string_view zoneName, int firstWeekday)
    : m_zone(nullptr)
    , m_firstWeekday(firstWeekday)
{
    try {
        m_zone = date::locate_zone(std::string(zoneName));
    } catch (const std::exception &) {
        throw Error("The time zone \"" + std::string(zoneName) + "\" is not known.");
    }
    if (firstWeekday < 1 || firstWeekday > 7)
        throw Error("The first weekday must lie between 1 and 7.");
}

Calendar::Calendar(const date::time_zone *zone, int firstWeekday)
    : m_zone(zone)
    , m_firstWeekday(firstWeekday)
{
    if (!zone)
        throw Error("A calendar needs a time zone.");
    if (firstWeekday < 1 || firstWeekday > 7)
        throw Error("The first weekday must lie between 1 and 7.");
}

Calendar Calendar::utc(int firstWeekday)
{
    return Calendar(std::string_view("UTC"), firstWeekday);
}

std::string_view Calendar::zoneName() const
{
    return m_zone->name();
}

namespace {

// The first instant at which the local clock shows `local` or later: a time that does not exist
// (in a gap) gives the end of the gap; a repeated time gives its earlier occurrence.
date::sys_seconds firstInstantAt(const date::time_zone *zone, date::local_seconds local)
{
    date::local_info info = zone->get_info(local);
    if (info.result == date::local_info::nonexistent)
        return info.second.begin;
    return date::sys_seconds(local.time_since_epoch() - info.first.offset);
}

date::local_seconds localTime(const date::time_zone *zone, date::sys_seconds t)
{
    return zone->to_local(t);
}

} // namespace

std::optional<Date> Calendar::startOfDay(Date d) const
{
    auto interval = dateInterval(CalendarUnit::day, d);
    if (!interval)
        return std::nullopt;
    return interval->start;
}

std::optional<DateInterval> Calendar::dateInterval(CalendarUnit unit, Date d) const
{
    if (!inRange(d))
        return std::nullopt;
    Instant instant = split(d);
    date::local_seconds local = localTime(m_zone, instant.whole);
    date::local_days day = date::floor<date::days>(local);

    auto between = [&](date::local_days first, date::local_days next) {
        return DateInterval(toDate(firstInstantAt(m_zone, first)),
                            toDate(firstInstantAt(m_zone, next)));
    };

    switch (unit) {
    case CalendarUnit::hour: {
        // An hour is measured in the offset in force at `d`, so a repeated hour is two
        // intervals and a zone with a half-hour offset still has whole local hours. Where the
        // offset changes in the middle of a local hour (a change at 02:45), the hour ends or
        // begins at the change: across it the clock shows another hour.
        date::sys_info info = m_zone->get_info(instant.whole);
        auto hourStart = date::floor<std::chrono::hours>(local);
        date::sys_seconds start(hourStart.time_since_epoch() - info.offset);
        date::sys_seconds end = start + std::chrono::hours(1);
        return DateInterval(toDate(std::max(start, info.begin)), toDate(std::min(end, info.end)));
    }
    case CalendarUnit::day:
        return between(day, day + date::days(1));
    case CalendarUnit::weekOfYear: {
        unsigned weekday = date::weekday(day).c_encoding(); // 0 = Sunday
        unsigned first = static_cast<unsigned>(m_firstWeekday - 1);
        auto back = date::days((weekday + 7 - first) % 7);
        date::local_days start = day - back;
        return between(start, start + date::days(7));
    }
    case CalendarUnit::month: {
        date::year_month_day ymd(day);
        date::year_month month = ymd.year() / ymd.month();
        date::year_month next = month + date::months(1);
        return between(date::local_days(month / 1), date::local_days(next / 1));
    }
    }
    return std::nullopt;
}

std::optional<int> Calendar::hour(Date d) const
{
    if (!inRange(d))
        return std::nullopt;
    date::local_seconds local = localTime(m_zone, split(d).whole);
    auto sinceMidnight = local - date::floor<date::days>(local);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(sinceMidnight).count());
}

std::optional<Date> Calendar::addingDays(int days, Date d) const
{
    if (!inRange(d) || days > kLimitDays || days < -kLimitDays)
        return std::nullopt;
    Instant instant = split(d);
    date::local_seconds local = localTime(m_zone, instant.whole);
    date::local_seconds target = local + date::days(days);
    date::local_info info = m_zone->get_info(target);
    // The offset in force before the target time: a time in a gap moves forward by the gap, a
    // repeated time takes its earlier occurrence.
    date::sys_seconds result(target.time_since_epoch() - info.first.offset);
    Date out = toDate(result, instant.fraction);
    if (!inRange(out))
        return std::nullopt;
    return out;
}

} // namespace ombrel
