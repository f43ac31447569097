/*
 * Checks DailyFocus::measure, which turns sessions, a reference in minutes, the current instant
 * and a calendar into the whole minutes of focus since the local day began. The current instant
 * has two roles: it picks the day and it cuts off whatever lies after it. The result is an
 * optional, so the tests assert that it holds a value or rely on a positive reference and a finite
 * instant. One table varies the sessions on a plain UTC day, the other varies the zone and the
 * clock changes.
 */
#include "Calendar.h"
#include "DailyFocus.h"
#include "FocusSession.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace ombrel;

namespace {

constexpr double kMinute = 60;

using ombrel::test::focusSession;
using ombrel::test::session;
using ombrel::test::utc;

// Builds a focus session with a single segment. Passing false for the last argument gives a
// session that was ended early.
FocusSession focus(Date from, Date to, bool completed = true)
{
    return focusSession({TimeSpan(from, to)}, completed);
}

// 12:00 UTC on an ordinary day, in a UTC calendar.
const Date kNoon = utc(2026, 6, 10, 12);

} // namespace

TEST(DailyFocus, NoReferenceMeansNoDailyFocus)
{
    std::vector<FocusSession> sessions{focus(kNoon - 3600, kNoon)};
    EXPECT_EQ(DailyFocus::measure(sessions, 0, kNoon, Calendar::utc()), std::nullopt);
    // A negative reference is treated like zero, and an instant that is NaN belongs to no day;
    // both give an empty optional.
    EXPECT_EQ(DailyFocus::measure(sessions, -30, kNoon, Calendar::utc()), std::nullopt);
    EXPECT_EQ(DailyFocus::measure(
                  sessions, 30, std::numeric_limits<double>::quiet_NaN(), Calendar::utc()),
              std::nullopt);
    // 1 is the smallest reference that gives a result. The measured 60 minutes are not capped at
    // it.
    auto one = DailyFocus::measure(sessions, 1, kNoon, Calendar::utc());
    ASSERT_TRUE(one);
    EXPECT_EQ(one->minutes(), 60);
    EXPECT_EQ(one->reference(), 1);
}

// Seconds are rounded down to whole minutes, and the union of the focus segments is counted rather
// than the sum of their lengths.
TEST(DailyFocus, CountsFocusTimeOfTodayOnce)
{
    const Date n = kNoon;
    struct Case
    {
        const char *name;
        std::vector<FocusSession> sessions;
        int minutes;
    };
    // Two rows worked out: 11:00 to 11:30 and 11:15 to 11:45 cover 45 minutes, not 60. In the
    // cut-off row, 23:00 to 00:05 keeps the 5 minutes after midnight and 11:55 to 13:00 keeps the
    // 5 before noon, which makes 10.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"59 seconds", {focus(n - 59, n)}, 0},
        {"60 seconds", {focus(n - 60, n)}, 1},
        {"ended early counts too", {focus(n - 20 * kMinute, n - 10 * kMinute, false)}, 10},
        {"overlapping sessions share their time",
         {focus(n - 60 * kMinute, n - 30 * kMinute), focus(n - 45 * kMinute, n - 15 * kMinute)},
         45},
        {"segments of one session around a pause",
         {session(SessionKind::focus,
                  {TimeSpan(n - 50 * kMinute, n - 40 * kMinute),
                   TimeSpan(n - 30 * kMinute, n - 25 * kMinute)},
                  true)},
         15},
        {"breaks never count",
         {session(SessionKind::shortBreak, {TimeSpan(n - 5 * 3600, n)}, true),
          session(SessionKind::longBreak, {TimeSpan(n - 3 * 3600, n - 3600)}, true)},
         0},
        {"yesterday and the future are cut off",
         {focus(n - 13 * 3600, n - 12 * 3600 + 5 * kMinute), focus(n - 5 * kMinute, n + 3600)},
         10},
        {"an open session without closed segments adds nothing",
         {session(SessionKind::focus, {}, false)},
         0},
        {"a stored reversed span adds nothing",
         {[&] {
             FocusSession s = focus(n - 3600, n - 1800);
             // Setting the end after construction leaves a span from 11:00 back to 10:00. Its
             // length of minus one hour must not be taken off the total.
             s.segments.front().end = n - 7200;
             return s;
         }()},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto daily = DailyFocus::measure(c.sessions, 30, n, Calendar::utc());
        ASSERT_TRUE(daily);
        EXPECT_EQ(daily->minutes(), c.minutes);
        EXPECT_EQ(daily->reference(), 30);
    }
}

// The reference itself is enough: 30 of 30 counts as reached, 30 of 31 does not.
TEST(DailyFocus, ReachedAtTheReference)
{
    std::vector<FocusSession> sessions{focus(kNoon - 30 * kMinute, kNoon)};
    EXPECT_TRUE(DailyFocus::measure(sessions, 30, kNoon, Calendar::utc())->reached());
    EXPECT_FALSE(DailyFocus::measure(sessions, 31, kNoon, Calendar::utc())->reached());
    // One second earlier only 29:59 of the session has passed, which rounds down to 29 minutes.
    EXPECT_FALSE(DailyFocus::measure(sessions, 30, kNoon - 1, Calendar::utc())->reached());
}

TEST(DailyFocus, TodayIsTheLocalDayOfTheCalendar)
{
    struct Case
    {
        const char *name;
        const char *zone;
        std::vector<FocusSession> sessions;
        // Both selects the local day and ends the measured time.
        Date now;
        int minutes;
    };
    // In the fall-back row the current instant, 04:30 UTC on the 2nd, is 23:30 EST and still the
    // 1st; a day of 24 hours from 04:00 UTC would already be over. It counts 10 minutes after
    // midnight plus a full hour, 70. In the last row, starting at the second midnight (05:00 UTC)
    // would lose the first 10 of the 20 minutes.
    const Case cases[] = {
        // 23:50 yesterday to 00:10 today, local time.
        {"across midnight in New York",
         "America/New_York",
         {focus(utc(2026, 6, 11, 3, 50), utc(2026, 6, 11, 4, 10))},
         utc(2026, 6, 11, 16),
         10},
        // The same instants are 05:50 to 06:10 local in Madrid, wholly inside today.
        {"the zone decides where the day begins",
         "Europe/Madrid",
         {focus(utc(2026, 6, 11, 3, 50), utc(2026, 6, 11, 4, 10))},
         utc(2026, 6, 11, 16),
         20},
        // The clocks skip 02:00 to 03:00 local: the day still begins at 00:00 EST (05:00 UTC),
        // and 01:55 EST to 03:05 EDT is 10 minutes of focus, not 70.
        {"spring-forward day in New York",
         "America/New_York",
         {focus(utc(2026, 3, 8, 4, 50), utc(2026, 3, 8, 5, 10)),
          focus(utc(2026, 3, 8, 6, 55), utc(2026, 3, 8, 7, 5))},
         utc(2026, 3, 8, 16),
         20},
        // Fall back: the day is 25 hours long and began at 00:00 EDT (04:00 UTC).
        {"fall-back day in New York",
         "America/New_York",
         {focus(utc(2026, 11, 1, 3, 50), utc(2026, 11, 1, 4, 10)),
          focus(utc(2026, 11, 1, 5, 30), utc(2026, 11, 1, 6, 30))},
         utc(2026, 11, 2, 4, 30),
         70},
        // Midnight does not exist: the day begins at the jump to 01:00 (05:00 UTC).
        {"missing midnight in Havana",
         "America/Havana",
         {focus(utc(2026, 3, 8, 4, 50), utc(2026, 3, 8, 5, 10))},
         utc(2026, 3, 8, 12),
         10},
        // Midnight comes twice: the day begins at the first one (04:00 UTC).
        {"repeated midnight in Havana",
         "America/Havana",
         {focus(utc(2026, 11, 1, 3, 50), utc(2026, 11, 1, 4, 10)),
          focus(utc(2026, 11, 1, 5, 0), utc(2026, 11, 1, 5, 10))},
         utc(2026, 11, 1, 12),
         20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reference of 60 is only there to get a result; it has no effect on the minutes.
        auto daily = DailyFocus::measure(c.sessions, 60, c.now, Calendar(c.zone, 1));
        ASSERT_TRUE(daily);
        EXPECT_EQ(daily->minutes(), c.minutes);
    }
}
