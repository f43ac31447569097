// The calendar on any date, in zones with daylight saving, odd offsets and past changes, with any
// first weekday: no operation overflows, and every answer places the date where it belongs (its
// day, week, month and hour contain it, the day starts at the start of that interval, the hour is
// one of 0 to 23, and days moved by never lose finiteness).
#include "FuzzSupport.h"

#include "Calendar.h"

#include <array>
#include <cmath>
#include <string>

using namespace ombrel;

namespace {

constexpr std::array<const char *, 8> kZones{"UTC",
                                             "Europe/Madrid",
                                             "America/New_York",
                                             "Australia/Lord_Howe",
                                             "Asia/Kathmandu",
                                             "Pacific/Apia",
                                             "America/Sao_Paulo",
                                             "Africa/Casablanca"};

const Calendar &calendar(std::uint8_t zone, std::uint8_t weekday)
{
    static const auto calendars = [] {
        std::vector<Calendar> all;
        for (const char *name : kZones)
            for (int w = 1; w <= 7; ++w)
                all.emplace_back(name, w);
        return all;
    }();
    return calendars[(zone % kZones.size()) * 7 + weekday % 7];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytes(data, size));
    auto zone = input.take<std::uint8_t>();
    auto weekday = input.take<std::uint8_t>();
    auto days = input.take<std::int32_t>();
    // Whole inputs of eight bytes give any double (NaN and infinities too); shorter ones give
    // dates near today, where most of the zones' changes lie.
    Date d = input.rest().size() >= 8 ? input.take<double>()
                                      : 800000000.0 + input.take<std::int32_t>() * 37.0;
    const Calendar &c = calendar(zone, weekday);
    std::string detail = std::string(c.zoneName()) + " at " + std::to_string(d);

    std::optional<Date> start = c.startOfDay(d);
    for (CalendarUnit unit :
         {CalendarUnit::hour, CalendarUnit::day, CalendarUnit::weekOfYear, CalendarUnit::month}) {
        std::optional<DateInterval> interval = c.dateInterval(unit, d);
        if (!interval)
            continue;
        fuzz::require(interval->contains(d), "the unit of a date contains it", detail);
        if (unit == CalendarUnit::day)
            fuzz::require(
                start && *start == interval->start, "the day starts at its start", detail);
    }
    if (start)
        fuzz::require(
            *start <= d && d - *start < 27 * 3600, "the day began at most a day before", detail);
    if (std::optional<int> h = c.hour(d))
        fuzz::require(*h >= 0 && *h <= 23, "an hour is 0 to 23", detail);
    if (std::optional<Date> moved = c.addingDays(days, d))
        fuzz::require(std::isfinite(*moved), "a moved date is finite", detail);
    if (!std::isfinite(d)) {
        fuzz::require(!start && !c.hour(d) && !c.addingDays(days, d),
                      "a date that is not finite has no place",
                      detail);
    }
    return 0;
}
