/*
 * Checks the plain functions that turn sessions and reports into the rows, titles and sentences of
 * the reports page, with no widget or store involved. Sessions are built by a small helper that
 * puts a number in the profile name, so a test can read the resulting order back. Most tests run a
 * table of cases through one function. The current time is passed in as an argument, and the
 * comparison test also pins the zone, so results do not depend on when or where the tests run.
 */
#include "Calendar.h"
#include "ReportWindow.h"
#include "views/ReportsState.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ombrel;
using namespace ombrel::ReportsState;
using namespace Qt::StringLiterals;

namespace {

constexpr double kHour = 3600;
// A fixed 24 hours, not a calendar day: adding it across a clock change in a zone with summer time
// shifts the wall-clock hour.
constexpr double kDay = 86400;

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Reads the wall-clock time in the given zone and moves the result from the 1970 epoch to the 2001
// one that Date counts from.
Date at(int year, int month, int day, int hour, int minute, const QTimeZone &zone)
{
    const QDateTime when(QDate(year, month, day), QTime(hour, minute), zone);
    return static_cast<double>(when.toSecsSinceEpoch()) - kSecondsFrom1970To2001;
}

FocusSession session(int n, Date start, std::optional<Date> end, bool completed = false)
{
    FocusSession s;
    s.id = Uuid::random();
    s.startedAt = start;
    s.endedAt = end;
    s.plannedDuration = 1500;
    s.completed = completed;
    s.segments = {TimeSpan(start, end.value_or(start + 60))};
    FocusProfile profile;
    profile.name = "n" + std::to_string(n);
    s.profile = profile;
    return s;
}

// Needs a session that has a profile, as those from session() do; the optional is read without a
// check.
QString tag(const FocusSession &s)
{
    return QString::fromStdString(s.profile->name);
}

} // namespace

TEST(ReportsSessionHistory, KeepsWhatOverlapsTheWindowNewestFirst)
{
    const DateInterval w(1000 * kHour, 1000 * kHour + kDay);
    const Date now = w.start + 10 * kHour;
    const std::vector<FocusSession> visible = {
        session(1, w.start - 2 * kHour, w.start - kHour), // ended before: out
        session(2, w.start - kHour, w.start + kHour),     // started before, ends inside
        session(3, w.start - kHour, w.start),             // ends exactly at the start
        session(4, w.end, w.end + kHour),                 // starts exactly at the end: out
        session(5, w.start + 2 * kHour, w.start + 3 * kHour, true),
        session(6, w.start + 2 * kHour, w.start + 2.5 * kHour), // same start as 5, later in list
        session(7, w.start + 9 * kHour, std::nullopt),          // running
        session(8, w.start - 5 * kHour, std::nullopt),          // running since before
    };
    // The window's two edges differ: session 3, which ends exactly at the start, is kept, while
    // session 4, which starts exactly at the end, is not. Rows are ordered by start, latest first,
    // and equal starts keep their list order, hence 5 before 6 and 2 before 3. Session 8 is still
    // running, so it reaches into the window although it began five hours before it, and its early
    // start puts it last.
    const SessionHistory history = sessionHistory(visible, w, now);
    std::vector<QString> order;
    for (const FocusSession &s : history.rows)
        order.push_back(tag(s));
    EXPECT_EQ(order, (std::vector<QString>{u"n7"_s, u"n5"_s, u"n6"_s, u"n2"_s, u"n3"_s, u"n8"_s}));
    EXPECT_FALSE(history.moreThanShown);

    // A running session that starts only after the window is left out, however long it runs.
    const std::vector<FocusSession> later = {session(9, w.end + 1, std::nullopt)};
    EXPECT_TRUE(sessionHistory(later, w, w.end + kDay).empty());
}

TEST(ReportsSessionHistory, CapsAtFiftyWithTheFootnoteOnlyBeyond)
{
    const DateInterval w(0, 30 * kDay);
    struct Case
    {
        int sessions;
        std::size_t rows;
        bool footnote;
    };
    // 50 and 51 are the two sides of the limit: a list that just fills it must not claim there is
    // more. One session starts each hour, so even 120 of them fit in the 30-day window and the cap
    // alone does the cutting.
    for (const Case c :
         {Case{0, 0, false}, Case{50, 50, false}, Case{51, 50, true}, Case{120, 50, true}}) {
        SCOPED_TRACE(c.sessions);
        std::vector<FocusSession> visible;
        for (int i = 0; i < c.sessions; ++i)
            visible.push_back(session(i, i * kHour, i * kHour + 600));
        const SessionHistory history = sessionHistory(visible, w, w.end);
        EXPECT_EQ(history.rows.size(), c.rows);
        EXPECT_EQ(history.moreThanShown, c.footnote);
        if (!history.rows.empty()) { // the newest are the ones kept
            // The number in the name grows with the start time, so with 120 sessions the first row
            // has to be n119.
            EXPECT_EQ(tag(history.rows.front()), u"n"_s + QString::number(c.sessions - 1));
        }
    }
}

TEST(ReportsSessionHistory, StatusAndSubtitle)
{
    FocusSession s = session(0, 0, 1500, true);
    s.profile->name = "Deep work";
    struct Case
    {
        const char *what;
        bool completed;
        std::optional<Date> end;
        bool profile;
        SessionKind kind;
        QString status;
        QString subtitle;
    };
    const Case cases[] = {
        {"completed", true, 1500, true, SessionKind::focus, u"Completed"_s, u"Deep work · Focus"_s},
        {"ended early",
         false,
         700,
         true,
         SessionKind::shortBreak,
         u"Ended early"_s,
         u"Deep work · Short break"_s},
        {"running",
         false,
         std::nullopt,
         false,
         SessionKind::longBreak,
         u"In progress"_s,
         u"No profile · Long break"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so a profile removed in one case is still there for the
        // next. A missing end is what separates "In progress" from "Ended early"; both have
        // completed set to false.
        FocusSession x = s;
        x.completed = c.completed;
        x.endedAt = c.end;
        x.kind = c.kind;
        if (!c.profile)
            x.profile.reset();
        EXPECT_EQ(sessionStatus(x), c.status);
        EXPECT_EQ(sessionSubtitle(x), c.subtitle);
    }
}

TEST(ReportsComparison, FullPeriodsEqualElapsedTimeAndTheCappedLine)
{
    // Madrid changes to summer time on 29 March 2026: the zone is pinned so that "28 days after
    // 1 March" means the same instant wherever the tests run.
    const QTimeZone madrid("Europe/Madrid");
    ASSERT_TRUE(madrid.isValid());
    const Calendar calendar("Europe/Madrid", 2);
    // The style carries the same zone as the calendar. With different zones the window's midnight
    // edges would be written as some other hour.
    const DateStyle style{kEnglish, madrid};
    struct Case
    {
        const char *what;
        ReportPeriod period;
        Date reportDate;
        Date now;
        QString current;
        QString previous;
        std::optional<QString> capped;
    };
    const Date march30 = at(2026, 3, 30, 12, 0, madrid);
    const Date march15 = at(2026, 3, 15, 12, 0, madrid);
    const Case cases[] = {
        {"late March after a 28-day February",
         ReportPeriod::month,
         march30,
         march30,
         u"Mar 1, 2026 – Mar 30, 2026, 12:00 PM"_s,
         u"Previous: Feb 1, 2026, 12:00 AM – Mar 1, 2026, 12:00 AM · equal elapsed time"_s,
         u"Comparison capped at Mar 29, 2026, 12:00 AM; the prior period is shorter."_s},
        {"mid March",
         ReportPeriod::month,
         march15,
         march15,
         u"Mar 1, 2026 – Mar 15, 2026, 12:00 PM"_s,
         u"Previous: Feb 1, 2026, 12:00 AM – Feb 15, 2026, 12:00 PM · equal elapsed time"_s,
         std::nullopt},
        {"a past month",
         ReportPeriod::month,
         march15 - 40 * kDay,
         march15,
         u"Feb 1, 2026 – Mar 1, 2026, 12:00 AM"_s,
         u"Previous: Jan 1, 2026, 12:00 AM – Feb 1, 2026, 12:00 AM · full periods"_s,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // On 30 March at noon more time has passed than February's 28 days hold, so the previous
        // period is all of February and the cap falls 28 days after 1 March, at midnight on the
        // 29th. On 15 March the 14.5 elapsed days fit, so the previous period stops at 15
        // February, noon. Forty days before that is 3 February, a month already over by then: it
        // is compared with the whole of January, although January is three days longer.
        const auto window = ReportWindow::make(c.period, c.reportDate, c.now, calendar);
        ASSERT_TRUE(window);
        const ComparisonLines lines = comparisonLines(*window, style);
        EXPECT_EQ(lines.current, c.current);
        EXPECT_EQ(lines.previous, c.previous);
        EXPECT_EQ(lines.capped, c.capped);
    }
}

TEST(ReportsFocusShare, PercentOrNo)
{
    struct Case
    {
        std::optional<double> share;
        QString text;
    };
    // A share of zero and no share read differently: "0%" means screen time was measured without
    // focus, "No" means there was nothing to divide by. 900 / 3600 is 0.25, shown as 25%, and
    // 0.372 is shown as 37%.
    const Case cases[] = {
        {900.0 / 3600.0, u"25% active focus share of measured screen time"_s},
        {0.372, u"37% active focus share of measured screen time"_s},
        {0.0, u"0% active focus share of measured screen time"_s},
        {std::nullopt, u"No active focus share of measured screen time"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(focusShareText(c.share, kEnglish), c.text);

    AnalyticsReport report;
    EXPECT_EQ(report.focusShare(), std::nullopt) << "no screen time: no share, not zero";
}

TEST(ReportsSections, ChoiceAndLegend)
{
    AnalyticsReport empty;
    AnalyticsReport active;
    active.current.screenSeconds = kHour;
    active.current.categories = {{"Work", "Work", 2000},
                                 {"Mystery", "Mystery", 1000},
                                 {"Uncategorized", "Uncategorized", 600}};
    struct Case
    {
        const AnalyticsReport *report;
        ReportPeriod period;
        ActivitySection section;
        QString title;
    };
    const Case cases[] = {
        {&empty, ReportPeriod::day, ActivitySection::nothingRecorded, u"No activity recorded"_s},
        {&empty, ReportPeriod::month, ActivitySection::nothingRecorded, u"No activity recorded"_s},
        {&active, ReportPeriod::day, ActivitySection::byHour, u"Activity by hour"_s},
        {&active, ReportPeriod::week, ActivitySection::byDay, u"Activity by day"_s},
        {&active, ReportPeriod::month, ActivitySection::byDay, u"Activity by day"_s},
    };
    // An empty report gives the same section for a day and a month, so the period matters once
    // there is screen time.
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.period));
        EXPECT_EQ(activitySection(*c.report, c.period), c.section);
        EXPECT_EQ(activityTitle(c.section), c.title);
    }

    // One entry per category in the report's order, then the focus rule, marked by the true flag.
    // An unknown category keeps its own name but shares the muted colour with "Uncategorized", so
    // two entries of one colour are expected. The rule's entry stays even when there are no
    // categories.
    const std::vector<LegendEntry> legend = legendEntries(active.current);
    ASSERT_EQ(legend.size(), 4u);
    EXPECT_EQ(legend[0], (LegendEntry{u"Work"_s, &OmbrelTheme::accent(), false}));
    EXPECT_EQ(legend[1], (LegendEntry{u"Mystery"_s, &OmbrelTheme::muted(), false}));
    EXPECT_EQ(legend[2], (LegendEntry{u"Uncategorized"_s, &OmbrelTheme::muted(), false}));
    EXPECT_EQ(legend[3], (LegendEntry{u"Active focus"_s, &OmbrelTheme::focus(), true}));
    EXPECT_EQ(legendEntries(empty.current).size(), 1u) << "the rule's entry alone";
}

TEST(ReportsProfiles, TheDotFollowsTheIdentifierNotTheName)
{
    const std::string id = "0F6A6F0E-7A34-4C3B-9E2A-5D6C7B8A9F01";
    // The key is what stands before the first colon, so renaming a profile keeps its colour. A key
    // without a colon comes back whole.
    EXPECT_EQ(profileColorKey(id + ":Deep work"), id);
    EXPECT_EQ(profileColorKey(id + ":Reading: long"), id) << "a colon in the name";
    EXPECT_EQ(profileColorKey("unassigned"), "unassigned");
}

TEST(ReportsHours, RowIdsReadAsDecimalHours)
{
    struct Case
    {
        const char *id;
        int hour;
    };
    // The whole id has to be a number: "7am" gives 0, not 7, and a number too large for an int
    // gives 0 as well. A negative number passes through unchanged, so the result can lie outside 0
    // to 23 and a caller that needs a real hour has to check the range.
    for (const Case c : {Case{"0", 0},
                         Case{"7", 7},
                         Case{"23", 23},
                         Case{"", 0},
                         Case{"x", 0},
                         Case{"7am", 0},
                         Case{"99999999999999", 0},
                         Case{"-3", -3}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(hourOfRow(c.id), c.hour);
    }
}
