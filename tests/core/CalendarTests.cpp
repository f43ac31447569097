/*
 * Checks Calendar by comparing its answers with instants worked out beforehand and written in UTC,
 * so that no time zone arithmetic is repeated here. A zone name and a first weekday build the
 * calendar, a Date goes in, and an interval, an hour or a shifted date comes out. The cases gather
 * around clock changes, year ends and leap days, where a day of a fixed 24 hours would give wrong
 * results. Refusal takes two forms: a date out of reach gives an empty optional, while a bad zone
 * or weekday throws Error from the constructor.
 */
#include "Calendar.h"
#include "Error.h"

#include "CivilTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using namespace ombrel;

namespace {

constexpr double kHour = 3600;

using ombrel::test::utc;

// One row of the interval table. The instant lies at or after the start and strictly before the
// end, because the end of one interval is the start of the next.
struct IntervalCase
{
    const char *zone;
    // Weekdays count from 1 for Sunday to 7 for Saturday: with 7, the week of Thursday 2026-12-31
    // begins on Saturday the 26th.
    int firstWeekday;
    CalendarUnit unit;
    // These three are instants, not local times. Midnight in New York therefore appears as 05:00
    // in winter and 04:00 in summer.
    Date at;
    Date start;
    Date end;
};

} // namespace

TEST(Calendar, IntervalsInNamedZones)
{
    using U = CalendarUnit;
    // The first row is the 23-hour day: it starts at 05:00 UTC (00:00 EST) and ends at 04:00 UTC
    // the next day (00:00 EDT). The third and fourth rows are one second apart, 04:00:00 and
    // 03:59:59 UTC, and must fall on different local days, which pins down that the start is
    // inclusive and the end exclusive.
    const IntervalCase cases[] = {
        // New York: 23-hour and 25-hour days.
        {"America/New_York",
         1,
         U::day,
         utc(2026, 3, 8, 17),
         utc(2026, 3, 8, 5),
         utc(2026, 3, 9, 4)},
        {"America/New_York",
         1,
         U::day,
         utc(2026, 11, 1, 17),
         utc(2026, 11, 1, 4),
         utc(2026, 11, 2, 5)},
        {"America/New_York",
         1,
         U::day,
         utc(2026, 11, 1, 4),
         utc(2026, 11, 1, 4),
         utc(2026, 11, 2, 5)},
        {"America/New_York",
         1,
         U::day,
         utc(2026, 11, 1, 3, 59, 59),
         utc(2026, 10, 31, 4),
         utc(2026, 11, 1, 4)},
        // Madrid.
        {"Europe/Madrid",
         2,
         U::day,
         utc(2026, 3, 29, 12),
         utc(2026, 3, 28, 23),
         utc(2026, 3, 29, 22)},
        {"Europe/Madrid",
         2,
         U::day,
         utc(2026, 10, 25, 12),
         utc(2026, 10, 24, 22),
         utc(2026, 10, 25, 23)},
        // Havana: the clock jumps from 00:00 to 01:00, so the day begins at the jump.
        {"America/Havana", 1, U::day, utc(2026, 3, 8, 17), utc(2026, 3, 8, 5), utc(2026, 3, 9, 4)},
        {"America/Havana", 1, U::day, utc(2026, 3, 7, 17), utc(2026, 3, 7, 5), utc(2026, 3, 8, 5)},
        // Weeks across the year end (2026-12-31 is a Thursday), Sunday and Monday first.
        {"UTC", 1, U::weekOfYear, utc(2026, 12, 31, 12), utc(2026, 12, 27), utc(2027, 1, 3)},
        {"UTC", 2, U::weekOfYear, utc(2026, 12, 31, 12), utc(2026, 12, 28), utc(2027, 1, 4)},
        {"UTC", 1, U::weekOfYear, utc(2027, 1, 3, 0), utc(2027, 1, 3), utc(2027, 1, 10)},
        {"UTC", 2, U::weekOfYear, utc(2027, 1, 3, 23, 59), utc(2026, 12, 28), utc(2027, 1, 4)},
        {"UTC", 7, U::weekOfYear, utc(2027, 1, 1, 12), utc(2026, 12, 26), utc(2027, 1, 2)},
        {"America/New_York",
         1,
         U::weekOfYear,
         utc(2027, 1, 1, 3),
         utc(2026, 12, 27, 5),
         utc(2027, 1, 3, 5)},
        {"Europe/Madrid",
         2,
         U::weekOfYear,
         utc(2026, 3, 27, 12),
         utc(2026, 3, 22, 23),
         utc(2026, 3, 29, 22)},
        // Months: leap February 2028, a common February, and a local month across the UTC year end.
        {"UTC", 1, U::month, utc(2028, 2, 29, 23, 59), utc(2028, 2, 1), utc(2028, 3, 1)},
        {"UTC", 1, U::month, utc(2027, 2, 14), utc(2027, 2, 1), utc(2027, 3, 1)},
        {"America/New_York",
         1,
         U::month,
         utc(2027, 1, 1, 4, 30),
         utc(2026, 12, 1, 5),
         utc(2027, 1, 1, 5)},
        {"Europe/Madrid",
         2,
         U::month,
         utc(2026, 3, 15),
         utc(2026, 2, 28, 23),
         utc(2026, 3, 31, 22)},
        // Hours: the repeated hour is two intervals; a half-hour offset still has local hours.
        {"America/New_York",
         1,
         U::hour,
         utc(2026, 11, 1, 5, 30),
         utc(2026, 11, 1, 5),
         utc(2026, 11, 1, 6)},
        {"America/New_York",
         1,
         U::hour,
         utc(2026, 11, 1, 6, 30),
         utc(2026, 11, 1, 6),
         utc(2026, 11, 1, 7)},
        {"Asia/Kolkata",
         1,
         U::hour,
         utc(2026, 6, 1, 10, 45),
         utc(2026, 6, 1, 10, 30),
         utc(2026, 6, 1, 11, 30)},
    };
    for (const IntervalCase &c : cases) {
        Calendar calendar(c.zone, c.firstWeekday);
        auto interval = calendar.dateInterval(c.unit, c.at);
        // Ends the test before an empty optional is dereferenced below.
        ASSERT_TRUE(interval) << c.zone;
        // Exact comparison is sound, since whole seconds of this size are held exactly in a
        // double.
        EXPECT_EQ(interval->start, c.start) << c.zone << " at " << c.at;
        EXPECT_EQ(interval->end, c.end) << c.zone << " at " << c.at;
        // startOfDay has to agree with the day interval, also in Havana, where the day starts at
        // 01:00 local time.
        if (c.unit == CalendarUnit::day) {
            EXPECT_EQ(calendar.startOfDay(c.at), c.start) << c.zone << " at " << c.at;
        }
    }
}

// The repeated hour gives 1 twice: 05:30 UTC is 01:30 EDT and 06:30 UTC is 01:30 EST. In spring
// the hour goes from 1 straight to 3. Madrid's 23:30 UTC is already 00:30 on the next day, and the
// 1900 row has a negative Date.
TEST(Calendar, LocalHours)
{
    struct Case
    {
        const char *zone;
        Date at;
        int hour;
    } cases[] = {
        {"America/New_York", utc(2026, 11, 1, 5, 30), 1},
        {"America/New_York", utc(2026, 11, 1, 6, 30), 1},
        {"America/New_York", utc(2026, 3, 8, 7, 30), 3},
        {"America/New_York", utc(2026, 3, 8, 6, 59, 59), 1},
        {"Asia/Kolkata", utc(2026, 6, 1, 10, 45), 16},
        {"Europe/Madrid", utc(2026, 12, 31, 23, 30), 0},
        {"UTC", utc(1900, 1, 1, 23, 59, 59), 23},
    };
    // An empty optional never equals an int, so a refused date fails here without being
    // dereferenced.
    for (const auto &c : cases)
        EXPECT_EQ(Calendar(c.zone, 1).hour(c.at), c.hour) << c.zone << " at " << c.at;
}

TEST(Calendar, AddingDaysKeepsTheWallClock)
{
    Calendar newYork("America/New_York", 1);
    // Across the spring change: 12:00 EST to 12:00 EDT is 23 hours.
    EXPECT_EQ(newYork.addingDays(1, utc(2026, 3, 7, 17)), utc(2026, 3, 8, 16));
    // Into the gap: 02:30 does not exist on the 8th, so the result moves forward by an hour.
    EXPECT_EQ(newYork.addingDays(1, utc(2026, 3, 7, 7, 30)), utc(2026, 3, 8, 7, 30));
    // Onto a repeated time: the earlier 01:30 (EDT).
    EXPECT_EQ(newYork.addingDays(1, utc(2026, 10, 31, 5, 30)), utc(2026, 11, 1, 5, 30));
    // Both ends are 09:00 EST, as the clocks went back at 06:00 UTC on the 1st, so this is exactly
    // seven times 24 hours.
    EXPECT_EQ(newYork.addingDays(-7, utc(2026, 11, 8, 14)), utc(2026, 11, 1, 14));
    EXPECT_EQ(newYork.addingDays(-1, utc(2026, 11, 2, 14)), utc(2026, 11, 1, 14));
    // From 09:00 EST back to 09:00 EDT is 25 hours, hence 13:00 and not 14:00 UTC.
    EXPECT_EQ(newYork.addingDays(-1, utc(2026, 11, 1, 14)), utc(2026, 10, 31, 13));

    Calendar utcCalendar = Calendar::utc();
    EXPECT_EQ(utcCalendar.addingDays(1, utc(2028, 2, 28, 10)), utc(2028, 2, 29, 10));
    EXPECT_EQ(utcCalendar.addingDays(1, utc(2027, 2, 28, 10)), utc(2027, 3, 1, 10));
    // Adding no days must return the same instant, with its fraction of a second intact.
    EXPECT_EQ(utcCalendar.addingDays(0, utc(2026, 5, 5, 5) + 0.25), utc(2026, 5, 5, 5) + 0.25);
    EXPECT_EQ(utcCalendar.addingDays(1, utc(2026, 12, 31, 23, 59, 59)),
              utc(2027, 1, 1, 23, 59, 59));
}

TEST(Calendar, RefusesNonFiniteAndAbsurdDates)
{
    Calendar calendar("Europe/Madrid", 2);
    // Besides NaN and the infinities, finite values are refused too: 4e11 seconds is more than
    // 12,000 years from 2001.
    for (Date bad : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(),
                     1e300,
                     -1e300,
                     4e11,
                     -4e11,
                     std::numeric_limits<double>::max()}) {
        EXPECT_EQ(calendar.startOfDay(bad), std::nullopt) << bad;
        EXPECT_EQ(calendar.hour(bad), std::nullopt) << bad;
        EXPECT_EQ(calendar.addingDays(1, bad), std::nullopt) << bad;
        for (CalendarUnit unit :
             {CalendarUnit::hour, CalendarUnit::day, CalendarUnit::weekOfYear, CalendarUnit::month})
            EXPECT_EQ(calendar.dateInterval(unit, bad), std::nullopt) << bad;
    }
    // The day count alone can leave the range, here from an ordinary date. Such a count times
    // 86400 does not fit in 32 bits.
    EXPECT_EQ(calendar.addingDays(INT_MAX, 0), std::nullopt);
    EXPECT_EQ(calendar.addingDays(INT_MIN, 0), std::nullopt);
    // 3,000,000 days are about 2.6e11 seconds, so the sum is near 5.6e11, beyond the 4e11 refused
    // above.
    EXPECT_EQ(calendar.addingDays(3'000'000, 3e11), std::nullopt);
}

TEST(Calendar, RefusesUnknownZonesAndWeekdays)
{
    EXPECT_THROW(Calendar("Mars/Olympus_Mons", 1), Error);
    // 0 and 8 are the neighbours of the accepted range of 1 to 7.
    EXPECT_THROW(Calendar("UTC", 0), Error);
    EXPECT_THROW(Calendar("UTC", 8), Error);
    // A null name has to end in an Error too; building a std::string from it would be undefined
    // behaviour.
    EXPECT_THROW(Calendar(nullptr, 1), Error);
    EXPECT_EQ(Calendar("Europe/Madrid", 2).zoneName(), "Europe/Madrid");
}
