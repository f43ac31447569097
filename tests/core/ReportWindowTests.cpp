/*
 * Checks how a report date, a clock reading and a calendar turn into the spans a report covers and
 * compares. One table drives the main test: each row gives the inputs and the expected spans, and
 * the loop builds a calendar and a window from it. The rows cover finished, running and future
 * periods, months of unequal length, a daylight-saving change and both week starts. The remaining
 * tests pin the period names and the inputs for which no window is made.
 */
#include "Calendar.h"
#include "ReportPeriod.h"
#include "ReportTestSupport.h"
#include "ReportWindow.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ombrel;
using namespace ombrel::test;

TEST(ReportPeriod, RawValuesAndParsing)
{
    const auto &all = allReportPeriods();
    // Fatal on a mismatch, because the lines below index the list.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(rawValue(all[0]), "Day");
    EXPECT_EQ(rawValue(all[1]), "Week");
    EXPECT_EQ(rawValue(all[2]), "Month");
    EXPECT_EQ(id(ReportPeriod::week), "Week");
    // Each name must parse back to the period that produced it, so a new period needs both
    // directions.
    for (ReportPeriod period : all)
        EXPECT_EQ(reportPeriodFromRaw(rawValue(period)), period);
    // Parsing is exact: a different case, an extra space, a longer word or empty text gives no
    // period.
    for (const char *text : {"day", "MONTH", "", " Week", "Weeks"})
        EXPECT_EQ(reportPeriodFromRaw(text), std::nullopt) << text;
}

namespace {

// One row of the table: the inputs to ReportWindow::make, followed by the window expected from
// them.
struct WindowCase
{
    const char *what;
    // Plain pointer, so the text behind it must outlive the row.
    const char *zone;
    // 1 starts the week on Sunday and 2 on Monday. For Wednesday 8 July 2026 that gives weeks from
    // 5 July and from 6 July.
    int firstWeekday;
    ReportPeriod period;
    Date reportDate;
    Date now;
    // The whole calendar period around reportDate, whether or not it has passed; the underscore
    // keeps it apart from the enum above.
    DateInterval period_;
    DateInterval current;
    DateInterval previous;
    // The stretch of the current period that is set against `previous`. It is shorter than
    // `current` when the previous period has fewer days than have already elapsed.
    DateInterval comparisonCurrent;
    bool isPartial;
};

} // namespace

TEST(ReportWindow, PeriodsAndComparisons)
{
    using P = ReportPeriod;
    // The New York rows keep a pointer into this string, so it has to be declared before the table
    // and live as long.
    const std::string ny = "America/New_York";
    // In a running period the elapsed time is laid over the previous one and cut at its end. On 31
    // March at 15:00, 30 days and 15 hours have passed but February has 28 days, so the comparison
    // stops at 29 March. On 8 March 2026 New York skips an hour, so noon is 11 hours after
    // midnight and the previous day is cut at 11:00. A period that has not begun gets empty spans
    // and still counts as partial.
    const WindowCase cases[] = {
        {"a past month compares whole months",
         "UTC",
         1,
         P::month,
         utc(2026, 2, 10),
         utc(2026, 4, 5),
         {utc(2026, 2, 1), utc(2026, 3, 1)},
         {utc(2026, 2, 1), utc(2026, 3, 1)},
         {utc(2026, 1, 1), utc(2026, 2, 1)},
         {utc(2026, 2, 1), utc(2026, 3, 1)},
         false},
        {"now exactly at the end is over",
         "UTC",
         1,
         P::day,
         utc(2026, 5, 5, 12),
         utc(2026, 5, 6),
         {utc(2026, 5, 5), utc(2026, 5, 6)},
         {utc(2026, 5, 5), utc(2026, 5, 6)},
         {utc(2026, 5, 4), utc(2026, 5, 5)},
         {utc(2026, 5, 5), utc(2026, 5, 6)},
         false},
        {"a future week has empty spans at the period starts",
         "UTC",
         1,
         P::week,
         utc(2026, 6, 20, 9),
         utc(2026, 6, 1),
         {utc(2026, 6, 14), utc(2026, 6, 21)},
         {utc(2026, 6, 14), utc(2026, 6, 14)},
         {utc(2026, 6, 7), utc(2026, 6, 7)},
         {utc(2026, 6, 14), utc(2026, 6, 14)},
         true},
        {"late March: all of February against its 28 days",
         "UTC",
         1,
         P::month,
         utc(2026, 3, 31, 15),
         utc(2026, 3, 31, 15),
         {utc(2026, 3, 1), utc(2026, 4, 1)},
         {utc(2026, 3, 1), utc(2026, 3, 31, 15)},
         {utc(2026, 2, 1), utc(2026, 3, 1)},
         {utc(2026, 3, 1), utc(2026, 3, 29)},
         true},
        {"early March: its elapsed part against February's start",
         "UTC",
         1,
         P::month,
         utc(2026, 3, 10, 6),
         utc(2026, 3, 10, 6),
         {utc(2026, 3, 1), utc(2026, 4, 1)},
         {utc(2026, 3, 1), utc(2026, 3, 10, 6)},
         {utc(2026, 2, 1), utc(2026, 2, 10, 6)},
         {utc(2026, 3, 1), utc(2026, 3, 10, 6)},
         true},
        {"late March of a leap year: 29 days",
         "UTC",
         1,
         P::month,
         utc(2028, 3, 30),
         utc(2028, 3, 30, 12),
         {utc(2028, 3, 1), utc(2028, 4, 1)},
         {utc(2028, 3, 1), utc(2028, 3, 30, 12)},
         {utc(2028, 2, 1), utc(2028, 3, 1)},
         {utc(2028, 3, 1), utc(2028, 3, 30)},
         true},
        {"spring-forward day under way: 23 hours, compared by elapsed time",
         ny.c_str(),
         1,
         P::day,
         local(ny, 2026, 3, 8, 12),
         local(ny, 2026, 3, 8, 12),
         {local(ny, 2026, 3, 8), local(ny, 2026, 3, 9)},
         {local(ny, 2026, 3, 8), local(ny, 2026, 3, 8, 12)},
         {local(ny, 2026, 3, 7), local(ny, 2026, 3, 7, 11)},
         {local(ny, 2026, 3, 8), local(ny, 2026, 3, 8, 12)},
         true},
        {"spring-forward day over: 23 hours against 24",
         ny.c_str(),
         1,
         P::day,
         local(ny, 2026, 3, 8, 12),
         local(ny, 2026, 3, 10),
         {local(ny, 2026, 3, 8), local(ny, 2026, 3, 9)},
         {local(ny, 2026, 3, 8), local(ny, 2026, 3, 9)},
         {local(ny, 2026, 3, 7), local(ny, 2026, 3, 8)},
         {local(ny, 2026, 3, 8), local(ny, 2026, 3, 9)},
         false},
        {"a week starting on Sunday",
         "UTC",
         1,
         P::week,
         utc(2026, 7, 8, 12),
         utc(2026, 7, 8, 12),
         {utc(2026, 7, 5), utc(2026, 7, 12)},
         {utc(2026, 7, 5), utc(2026, 7, 8, 12)},
         {utc(2026, 6, 28), utc(2026, 7, 1, 12)},
         {utc(2026, 7, 5), utc(2026, 7, 8, 12)},
         true},
        {"a week starting on Monday",
         "UTC",
         2,
         P::week,
         utc(2026, 7, 8, 12),
         utc(2026, 7, 8, 12),
         {utc(2026, 7, 6), utc(2026, 7, 13)},
         {utc(2026, 7, 6), utc(2026, 7, 8, 12)},
         {utc(2026, 6, 29), utc(2026, 7, 1, 12)},
         {utc(2026, 7, 6), utc(2026, 7, 8, 12)},
         true},
        {"a past week across the year end, Monday first",
         "UTC",
         2,
         P::week,
         utc(2027, 1, 1),
         utc(2027, 2, 1),
         {utc(2026, 12, 28), utc(2027, 1, 4)},
         {utc(2026, 12, 28), utc(2027, 1, 4)},
         {utc(2026, 12, 21), utc(2026, 12, 28)},
         {utc(2026, 12, 28), utc(2027, 1, 4)},
         false},
    };
    for (const WindowCase &c : cases) {
        // Names the row in a failure message, since the rows share the same expectations.
        SCOPED_TRACE(c.what);
        Calendar calendar(c.zone, c.firstWeekday);
        std::optional<ReportWindow> window =
            ReportWindow::make(c.period, c.reportDate, c.now, calendar);
        // Fatal, because the optional is dereferenced right after; a refused window therefore also
        // skips the remaining rows.
        ASSERT_TRUE(window);
        EXPECT_EQ(window->period, c.period_);
        EXPECT_EQ(window->current, c.current);
        EXPECT_EQ(window->previous, c.previous);
        EXPECT_EQ(window->comparisonCurrent, c.comparisonCurrent);
        EXPECT_EQ(window->isPartial, c.isPartial);
        // Equal lengths are promised for a running period only. Finished ones are compared whole,
        // such as 28 days of February with 31 of January, or a 23-hour day with a 24-hour one.
        if (c.isPartial) {
            EXPECT_EQ(window->previous.duration(), window->comparisonCurrent.duration());
        }
    }
}

TEST(ReportWindow, RefusesDatesTheCalendarCannotPlace)
{
    Calendar calendar = Calendar::utc();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Date now = utc(2026, 7, 8, 12);
    EXPECT_FALSE(ReportWindow::make(ReportPeriod::day, nan, now, calendar));
    EXPECT_FALSE(ReportWindow::make(ReportPeriod::week, inf, now, calendar));
    // Finite, but more than 31 million years in seconds, so a check for NaN and infinity alone
    // would let it through.
    EXPECT_FALSE(ReportWindow::make(ReportPeriod::month, 1e15, now, calendar));
    // The report date is valid here; the clock reading alone is enough to refuse the window.
    EXPECT_FALSE(ReportWindow::make(ReportPeriod::day, now, nan, calendar));
    // An infinite clock reading is as meaningless as a missing one.
    EXPECT_FALSE(ReportWindow::make(ReportPeriod::day, now, inf, calendar));
}
