#pragma once

#include "Date.h"

#include <date/date.h>
#include <date/tz.h>

#include <chrono>
#include <string>

namespace ombrel::test {

// A UTC civil time as a date.
inline Date utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0)
{
    auto day = date::sys_days(date::year(y) / date::month(mo) / date::day(d));
    auto t = day + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
    return static_cast<double>(t.time_since_epoch().count()) - kSecondsFrom1970To2001;
}

// A wall-clock time in a named zone as a date (the earlier one where the time repeats).
inline Date local(const std::string &zone, int y, unsigned mo, unsigned d, int h = 0, int mi = 0)
{
    auto day = date::local_days(date::year(y) / date::month(mo) / date::day(d));
    auto t = day + std::chrono::hours(h) + std::chrono::minutes(mi);
    auto zoned = date::make_zoned(zone, t, date::choose::earliest);
    return static_cast<double>(
               date::floor<std::chrono::seconds>(zoned.get_sys_time()).time_since_epoch().count()) -
           kSecondsFrom1970To2001;
}

} // namespace ombrel::test
