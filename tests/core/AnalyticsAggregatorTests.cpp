/*
 * Runs the analytics report over made-up activity, sessions and rules, and checks its day points,
 * hour rows, profile groups and period metrics. Apart from the last test, a calendar first turns a
 * report date and a present moment into a window, and the same calendar then goes into the report,
 * because it decides where days and hours begin. Expected figures are small sums worked out by
 * hand. The randomised test instead takes them from the separate metrics aggregator, and the last
 * one mainly checks upper bounds on a window it fills in itself.
 */
#include "AnalyticsAggregator.h"
#include "MetricsAggregator.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

using namespace ombrel;
using namespace ombrel::test;

namespace {

constexpr double kMin = 60;
const std::string kNewYork = "America/New_York";

// Unwraps the optional window. A date that yields none throws, which fails the test with a message
// instead of reading an empty optional.
ReportWindow window(ReportPeriod period, Date reportDate, Date now, const Calendar &calendar)
{
    std::optional<ReportWindow> w = ReportWindow::make(period, reportDate, now, calendar);
    if (!w)
        throw std::runtime_error("no window");
    return *w;
}

std::vector<double> hourSeconds(const AnalyticsReport &report)
{
    std::vector<double> seconds;
    for (const UsageRow &row : report.hours)
        seconds.push_back(row.seconds);
    return seconds;
}

// Builds the expected 24 rows from the hours that hold something; the rest stay 0. The hour is
// used as an index without a check, so it must lie in 0 to 23.
std::vector<double> hoursWith(std::initializer_list<std::pair<int, double>> filled)
{
    std::vector<double> seconds(24, 0.0);
    for (auto [hour, value] : filled)
        seconds[static_cast<std::size_t>(hour)] = value;
    return seconds;
}

// The text must be a valid UUID, since the parse result is dereferenced unchecked. Fixed ids let a
// test spell out the group ids it expects, and the default timer settings leave id and name as the
// only differences between profiles.
FocusProfile profileWithId(const char *uuid, const std::string &name)
{
    return {*Uuid::parse(uuid), name, TimerConfiguration()};
}

using C = ActivityCategory;

} // namespace

TEST(AnalyticsAggregator, EmptyWindowHasNoPointsAndZeroHours)
{
    Calendar calendar = Calendar::utc();
    Date now = utc(2026, 5, 5, 12);
    // Tomorrow's report seen today: nothing of it has happened yet.
    ReportWindow w = window(ReportPeriod::day, utc(2026, 5, 6, 9), now, calendar);
    std::vector<ActivityInterval> activity{interval(app("Editor"), utc(2026, 5, 5, 8), now)};
    std::vector<FocusSession> sessions{
        focusSession({TimeSpan(utc(2026, 5, 5, 9), utc(2026, 5, 5, 9, 25))}),
        session(SessionKind::focus,
                {TimeSpan(utc(2026, 5, 5, 11), utc(2026, 5, 5, 11, 10))},
                false,
                profile("Deep work"),
                std::nullopt,
                true),
    };
    // The window lies on 6 May and everything recorded is on 5 May. The first session ended at
    // 09:25, before the window starts, so it makes no group. The running one has no end and counts
    // as reaching the window, so its profile is listed with zero seconds.
    AnalyticsReport report = AnalyticsAggregator::report(activity, sessions, {}, w, calendar);
    EXPECT_TRUE(report.days.empty());
    EXPECT_EQ(hourSeconds(report), hoursWith({}));
    ASSERT_EQ(report.hours.size(), 24u);
    // The row id is the plain hour number, the label is padded to two digits. Hours without use
    // keep their row, so the list has the same length even for an empty window.
    EXPECT_EQ(report.hours[0], (UsageRow{"0", "00:00", 0}));
    EXPECT_EQ(report.hours[7], (UsageRow{"7", "07:00", 0}));
    EXPECT_EQ(report.hours[23], (UsageRow{"23", "23:00", 0}));
    EXPECT_EQ(report.current, MetricsReport{});
    EXPECT_EQ(report.previous, MetricsReport{});
    EXPECT_EQ(report.comparisonCurrent, MetricsReport{});
    // No share is not the same as a share of 0: without screen time there is nothing to divide by.
    // The February report further down has screen time but no sessions, and there the share is 0.
    EXPECT_FALSE(report.focusShare());
    // The still-running session forms a group, with no time; the finished one does not.
    ASSERT_EQ(report.profiles.size(), 1u);
    EXPECT_EQ(report.profiles[0].name, "Deep work");
    EXPECT_EQ(report.profiles[0].timerSeconds, 0);
    EXPECT_EQ(report.profiles[0].completedPomodoros, 0);
}

TEST(AnalyticsAggregator, ScreenTimeLandsInTheHoursOfTheDay)
{
    Calendar calendar = Calendar::utc();
    ReportWindow w = window(ReportPeriod::day, utc(2026, 5, 5), utc(2026, 5, 7), calendar);
    std::vector<ActivityInterval> activity{
        interval(app("Editor"), utc(2026, 5, 5, 8, 30), utc(2026, 5, 5, 10, 15)),
        // Overlaps the editor: counted once.
        interval(app("Chat"), utc(2026, 5, 5, 9), utc(2026, 5, 5, 9, 30)),
        // Reaches past midnight: only the part inside the day counts.
        interval(app("Chat"), utc(2026, 5, 5, 23, 50), utc(2026, 5, 6, 0, 20)),
    };
    AnalyticsReport report = AnalyticsAggregator::report(activity, {}, {}, w, calendar);
    // The editor gives 08:30-09:00, all of hour 9 and 10:00-10:15. The chat at 09:00 lies inside
    // the editor's time and adds nothing, and the late chat adds 23:50 to midnight. That is 1800 +
    // 3600 + 900 + 600 = 6900 s, which the total and the single day point must repeat.
    EXPECT_EQ(hourSeconds(report), hoursWith({{8, 1800}, {9, 3600}, {10, 900}, {23, 600}}));
    EXPECT_EQ(report.current.screenSeconds, 6900);
    ASSERT_EQ(report.days.size(), 1u);
    EXPECT_EQ(report.days[0].screenSeconds, 6900);
}

TEST(AnalyticsAggregator, DaylightSavingHoursInLocalTime)
{
    Calendar calendar(kNewYork, 1);
    const std::string &ny = kNewYork;
    {
        SCOPED_TRACE("fall back: both 01:00 hours share one bucket, the day has 25 hours");
        ReportWindow w =
            window(ReportPeriod::day, local(ny, 2026, 11, 1, 12), local(ny, 2026, 11, 3), calendar);
        // 00:30 EDT to 02:30 EST is three hours of real time.
        std::vector<ActivityInterval> activity{
            interval(app("Editor"), local(ny, 2026, 11, 1, 0, 30), local(ny, 2026, 11, 1, 2, 30))};
        // Checks the input itself: if the local times did not resolve to three real hours, the
        // bucket figures below would prove nothing.
        ASSERT_EQ(activity[0].span.duration(), 3 * kHour);
        AnalyticsReport report = AnalyticsAggregator::report(activity, {}, {}, w, calendar);
        // Each of the two 01:00 hours gives 3600 s, so bucket 1 holds 7200 s. Buckets follow the
        // hour the clock shows, not the hours elapsed since midnight; counting elapsed hours would
        // push the second 01:00 hour into bucket 2 and the last half hour into bucket 3.
        EXPECT_EQ(hourSeconds(report), hoursWith({{0, 1800}, {1, 7200}, {2, 1800}}));
        ASSERT_EQ(report.days.size(), 1u);
        EXPECT_EQ(report.window.period.duration(), 25 * kHour);
    }
    {
        SCOPED_TRACE("spring forward: the missing hour stays empty");
        ReportWindow w = window(
            ReportPeriod::day, local(ny, 2026, 3, 8, 12), local(ny, 2026, 3, 8, 12), calendar);
        std::vector<ActivityInterval> activity{
            interval(app("Editor"), local(ny, 2026, 3, 8, 1, 30), local(ny, 2026, 3, 8, 3, 30))};
        AnalyticsReport report = AnalyticsAggregator::report(activity, {}, {}, w, calendar);
        // The clock readings are two hours apart but one real hour passes: 01:30 to the jump, then
        // 03:00 to 03:30.
        EXPECT_EQ(hourSeconds(report), hoursWith({{1, 1800}, {3, 1800}}));
        // Under way: one point, from midnight to now.
        ASSERT_EQ(report.days.size(), 1u);
        EXPECT_EQ(report.days[0].date, local(ny, 2026, 3, 8));
        EXPECT_EQ(report.days[0].screenSeconds, 3600);
    }
    {
        SCOPED_TRACE("a half-hour shift: 02:00 becomes 02:30");
        const std::string lordHowe = "Australia/Lord_Howe";
        Calendar shifted(lordHowe, 1);
        ReportWindow w = window(ReportPeriod::day,
                                local(lordHowe, 2026, 10, 4, 12),
                                local(lordHowe, 2026, 10, 5),
                                shifted);
        std::vector<ActivityInterval> activity{interval(
            app("Editor"), local(lordHowe, 2026, 10, 4, 1), local(lordHowe, 2026, 10, 4, 4))};
        ASSERT_EQ(activity[0].span.duration(), 2.5 * kHour);
        AnalyticsReport report = AnalyticsAggregator::report(activity, {}, {}, w, shifted);
        // Of hour 2 only 02:30 to 03:00 exists, so it holds 1800 s between two full hours. Bucket
        // edges therefore cannot be found by stepping 3600 s at a time from midnight: after the
        // shift such steps would fall on the half hours.
        EXPECT_EQ(hourSeconds(report), hoursWith({{1, 3600}, {2, 1800}, {3, 3600}}));
    }
    {
        SCOPED_TRACE("a change at a quarter to the hour: every instant in the hour it shows");
        const std::string chatham = "Pacific/Chatham";
        Calendar quarter(chatham, 1);
        struct Case
        {
            const char *what;
            unsigned month;
            unsigned day;
            std::vector<double> hours;
        };
        // Both rows cover 02:00 to 04:00 by the clock. With the repeated hour that is 75 + 105 =
        // 180 minutes of real time, with the skipped one 45 + 15 = 60. The clock changes in the
        // middle of an hour, so one bucket can be fed from two separate stretches.
        const Case cases[] = {
            // 03:45 becomes 02:45 again: 02:00-03:00 and 02:45-03:00, then 03:00-03:45 and
            // 03:00-04:00.
            {"fall back", 4, 5, hoursWith({{2, 75 * kMin}, {3, 105 * kMin}})},
            // 02:45 becomes 03:45: 02:00-02:45, then 03:45-04:00.
            {"spring forward", 9, 27, hoursWith({{2, 45 * kMin}, {3, 15 * kMin}})},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            ReportWindow w = window(ReportPeriod::day,
                                    local(chatham, 2026, c.month, c.day, 12),
                                    local(chatham, 2026, c.month, c.day + 1),
                                    quarter);
            std::vector<ActivityInterval> activity{
                interval(app("Editor"),
                         local(chatham, 2026, c.month, c.day, 2),
                         local(chatham, 2026, c.month, c.day, 4))};
            AnalyticsReport report = AnalyticsAggregator::report(activity, {}, {}, w, quarter);
            EXPECT_EQ(hourSeconds(report), c.hours);
        }
    }
}

TEST(AnalyticsAggregator, OnePointPerCalendarDay)
{
    // An hour of the editor (work) and half an hour of chat every day at 10:00 UTC.
    std::vector<ActivityInterval> activity;
    // Adding a fixed kDay stays on midnight because these dates are in UTC; in a zone with clock
    // changes the loop would drift by an hour.
    for (Date d = utc(2026, 1, 20); d < utc(2026, 3, 10); d += kDay) {
        activity.push_back(interval(app("Editor"), d + 10 * kHour, d + 11 * kHour));
        activity.push_back(interval(app("Chat"), d + 11 * kHour, d + 11.5 * kHour));
    }
    // The chat app gets no rule, so its time must show up as uncategorized.
    std::vector<TrackingRule> rules{appRule("com.example.editor", C::work)};
    struct Case
    {
        const char *what;
        int firstWeekday;
        ReportPeriod period;
        Date reportDate;
        Date now;
        std::vector<Date> dates;
        double lastScreen;
        double firstChat;
    };
    // A window under way ends at now, which cuts the last day. For the week at 10:20 that leaves
    // 1200 s of the editor, while its first day keeps the full 1800 s of chat. For the day at
    // 11:10 it leaves 3600 s of the editor and 600 s of chat, 4200 s together; that day is both
    // first and last, so its chat figure is 600.
    const Case cases[] = {
        {"a past week starting on Monday",
         2,
         ReportPeriod::week,
         utc(2026, 2, 4),
         utc(2026, 3, 1),
         {utc(2026, 2, 2),
          utc(2026, 2, 3),
          utc(2026, 2, 4),
          utc(2026, 2, 5),
          utc(2026, 2, 6),
          utc(2026, 2, 7),
          utc(2026, 2, 8)},
         5400,
         1800},
        {"a week under way, starting on Sunday",
         1,
         ReportPeriod::week,
         utc(2026, 2, 4, 10, 20),
         utc(2026, 2, 4, 10, 20),
         {utc(2026, 2, 1), utc(2026, 2, 2), utc(2026, 2, 3), utc(2026, 2, 4)},
         1200,
         1800},
        {"a day under way",
         1,
         ReportPeriod::day,
         utc(2026, 2, 4, 11, 10),
         utc(2026, 2, 4, 11, 10),
         {utc(2026, 2, 4)},
         4200,
         600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Calendar calendar = Calendar::utc(c.firstWeekday);
        ReportWindow w = window(c.period, c.reportDate, c.now, calendar);
        AnalyticsReport report = AnalyticsAggregator::report(activity, {}, rules, w, calendar);
        std::vector<Date> dates;
        for (const AnalyticsPoint &point : report.days)
            dates.push_back(point.date);
        EXPECT_EQ(dates, c.dates);
        // Stops here if there are no points, because back() and front() on an empty vector are
        // undefined.
        ASSERT_FALSE(report.days.empty());
        EXPECT_EQ(report.days.back().screenSeconds, c.lastScreen);
        // The first day splits into its two categories, largest first.
        EXPECT_EQ(report.days.front().categories,
                  (std::vector<UsageRow>{{"Work", "Work", 3600},
                                         {"Uncategorized", "Uncategorized", c.firstChat}}));
    }

    Calendar calendar = Calendar::utc();
    ReportWindow february =
        window(ReportPeriod::month, utc(2026, 2, 14), utc(2026, 3, 9), calendar);
    AnalyticsReport month = AnalyticsAggregator::report(activity, {}, rules, february, calendar);
    ASSERT_EQ(month.days.size(), 28u);
    EXPECT_EQ(month.days.back().date, utc(2026, 2, 28));
    // Each day holds 3600 s of the editor and 1800 s of chat, so 5400 s, and by 9 March all 28
    // days are complete. The comparison month has 12 active days, 20 to 31 January.
    EXPECT_EQ(month.current.screenSeconds, 28 * 5400);
    // January holds activity from the 20th only.
    EXPECT_EQ(month.previous.screenSeconds, 12 * 5400);
    // Hour rows add up the same hour over all days of the window, so in a month one row can hold
    // far more than 3600 s.
    EXPECT_EQ(hourSeconds(month), hoursWith({{10, 28 * 3600}, {11, 28 * 1800}}));
    ASSERT_TRUE(month.focusShare());
    EXPECT_EQ(*month.focusShare(), 0);
}

TEST(AnalyticsAggregator, FocusPerProfile)
{
    Calendar calendar = Calendar::utc();
    Date today = utc(2026, 5, 5);
    ReportWindow w = window(ReportPeriod::day, today, today + 15 * kHour, calendar);
    // A group is identified by id and name together. Renaming a profile starts a second group
    // under the same id, and two profiles that share a name stay apart because their ids differ.
    FocusProfile deep = profileWithId("0A2B3C4D-0000-4000-8000-000000000001", "Deep");
    FocusProfile renamed = deep;
    renamed.name = "Deeper";
    FocusProfile writing = profileWithId("F1000000-0000-4000-8000-000000000002", "Writing");
    FocusProfile otherWriting = profileWithId("B2000000-0000-4000-8000-000000000003", "Writing");
    // Offsets from midnight in hours. Negative values fall on the day before, outside the window.
    auto at = [&](double hours) {
        return today + hours * kHour;
    };
    std::vector<FocusSession> sessions{
        // Started yesterday and still running: its segments inside today count.
        session(SessionKind::focus, {TimeSpan(at(-1), at(0.5))}, false, deep, std::nullopt, true),
        focusSession({TimeSpan(at(9), at(9.5))}, true, deep),
        focusSession({TimeSpan(at(10), at(10.5))}, true, renamed),
        // Completed exactly as the day began: a group, with no time, and one completion.
        focusSession({TimeSpan(at(-0.5), at(0))}, true, writing),
        focusSession({TimeSpan(at(11), at(11.5))}, false, otherWriting),
        // Without a profile, tied with the renamed group on running time.
        focusSession({TimeSpan(at(12), at(12.25)), TimeSpan(at(12.5), at(12.75))}, true),
        session(SessionKind::shortBreak, {TimeSpan(at(13), at(13.1))}, true, deep),
    };
    // Lies across the end of one session and the start of the next: 09:25 is not meant, the value
    // is 9.25 hours, so 09:15 to 10:15. It covers the last 900 s of the Deep session and the first
    // 900 s of the Deeper one.
    std::vector<ActivityInterval> activity{interval(app("Editor"), at(9.25), at(10.25))};
    AnalyticsReport report = AnalyticsAggregator::report(activity, sessions, {}, w, calendar);

    std::vector<std::string> ids;
    for (const ProfileMetric &m : report.profiles)
        ids.push_back(m.id);
    const std::string deepId = "0A2B3C4D-0000-4000-8000-000000000001";
    // Longest running time first: 3600 s, three groups with 1800 s, then the one with none. The
    // tied groups are not in order of name, since Writing comes before No profile.
    EXPECT_EQ(ids,
              (std::vector<std::string>{deepId + ":Deep",
                                        deepId + ":Deeper",
                                        "B2000000-0000-4000-8000-000000000003:Writing",
                                        "unassigned",
                                        "F1000000-0000-4000-8000-000000000002:Writing"}));
    ASSERT_EQ(report.profiles.size(), 5u);
    // Running time is 1800 s of the session begun yesterday, clipped at midnight, plus 1800 s from
    // 09:00. Active focus is just the 900 s shared with the editor. One completion counts: the
    // running session has none, and the completed short break adds neither time nor a completion.
    EXPECT_EQ(report.profiles[0], (ProfileMetric{deepId + ":Deep", "Deep", 3600, 900, 1}));
    EXPECT_EQ(report.profiles[1], (ProfileMetric{deepId + ":Deeper", "Deeper", 1800, 900, 1}));
    EXPECT_EQ(report.profiles[2].timerSeconds, 1800);
    EXPECT_EQ(report.profiles[2].completedPomodoros, 0);
    EXPECT_EQ(report.profiles[3], (ProfileMetric{"unassigned", "No profile", 1800, 0, 1}));
    EXPECT_EQ(report.profiles[4].name, "Writing");
    EXPECT_EQ(report.profiles[4].timerSeconds, 0);
    EXPECT_EQ(report.profiles[4].completedPomodoros, 1);
    // One each from Deep, Deeper, the Writing session that ended at midnight and the session
    // without a profile.
    EXPECT_EQ(report.current.completedPomodoros, 4);
}

TEST(AnalyticsAggregator, OneProfileNameStoredComposedAndDecomposedIsOneGroup)
{
    Calendar calendar = Calendar::utc();
    Date today = utc(2026, 5, 5);
    ReportWindow w = window(ReportPeriod::day, today, today + 12 * kHour, calendar);
    const char *uuid = "0A2B3C4D-0000-4000-8000-000000000001";
    FocusProfile composed = profileWithId(uuid, "Caf\u00e9");
    FocusProfile decomposed = profileWithId(uuid, "Cafe\u0301");
    FocusProfile otherName = profileWithId(uuid, "Cafe");
    std::vector<FocusSession> sessions{
        focusSession({TimeSpan(today + 9 * kHour, today + 9.5 * kHour)}, true, composed),
        focusSession({TimeSpan(today + 10 * kHour, today + 10.25 * kHour)}, true, decomposed),
        focusSession({TimeSpan(today + 11 * kHour, today + 11.25 * kHour)}, false, otherName),
    };
    AnalyticsReport report = AnalyticsAggregator::report({}, sessions, {}, w, calendar);
    ASSERT_EQ(report.profiles.size(), 2u);
    // The two spellings join into 1800 + 900 = 2700 s with two completions, and the group shows
    // the text of its first session. The plain Cafe differs by a real accent and keeps its own
    // group in spite of the shared id.
    EXPECT_EQ(report.profiles[0],
              (ProfileMetric{std::string(uuid) + ":Caf\u00e9", "Caf\u00e9", 2700, 0, 2}));
    EXPECT_EQ(report.profiles[1].name, "Cafe");
    EXPECT_EQ(report.profiles[1].timerSeconds, 900);
}

TEST(AnalyticsAggregator, FocusWithoutScreenTimeHasNoShare)
{
    Calendar calendar = Calendar::utc();
    Date today = utc(2026, 5, 5);
    ReportWindow w = window(ReportPeriod::day, today, today + 12 * kHour, calendar);
    std::vector<FocusSession> sessions{
        focusSession({TimeSpan(today + 9 * kHour, today + 9.5 * kHour)})};
    AnalyticsReport report = AnalyticsAggregator::report({}, sessions, {}, w, calendar);
    EXPECT_FALSE(report.focusShare());
    ASSERT_EQ(report.profiles.size(), 1u);
    // The timer ran for half an hour, but without activity none of it counts as active focus.
    EXPECT_EQ(report.profiles[0].timerSeconds, 1800);
    EXPECT_EQ(report.profiles[0].activeFocusSeconds, 0);
}

// The figures cut from the one pass over the window must equal the metrics of each span worked
// out on their own from all the data.
TEST(AnalyticsAggregator, AgreesWithTheMetricsOfEachSpan)
{
    // The fixed seed gives the same numbers on every run with the same standard library, so a
    // failure can be repeated. Every draw advances this one engine: adding or moving a call
    // changes all data generated after it.
    std::mt19937_64 random(20260505);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    std::vector<ActivityIdentity> identities;
    for (int i = 0; i < 8; ++i)
        identities.push_back(app("App" + std::to_string(i)));
    for (const char *site : {"docs.example", "news.example", "video.example"})
        identities.push_back(browserAt(site));
    std::vector<TrackingRule> rules{appRule("com.example.app1", C::work),
                                    appRule("com.example.app2", C::communication, true),
                                    appRule("com.example.app3", C::learning),
                                    siteRule("docs.example", C::learning),
                                    siteRule("video.example", C::entertainment, true),
                                    appRule("org.example.browser", C::other)};
    std::vector<FocusProfile> profiles{profile("Deep"), profile("Light")};

    const std::string &ny = kNewYork;
    Date from = local(ny, 2026, 2, 15);
    Date to = local(ny, 2026, 3, 20);
    std::vector<ActivityInterval> activity;
    for (Date t = from; t < to;) {
        const ActivityIdentity &who = identities[random() % identities.size()];
        double length = uniform(1, 3 * kHour);
        // Now and then a long overlap or a gap.
        Date start = t + uniform(-0.3, 0.6) * length;
        activity.push_back(interval(who, start, start + length));
        t += length;
    }
    std::vector<FocusSession> sessions;
    for (Date t = from; t < to; t += uniform(0.5, 7) * kHour) {
        std::vector<TimeSpan> segments{TimeSpan(t, t + uniform(60, 1200))};
        // Starts at most 600 s after the first segment and ends 1500 s after it, so the span
        // cannot be reversed and lasts at least 900 s.
        segments.push_back(TimeSpan(segments[0].end + uniform(0, 600), segments[0].end + 1500));
        SessionKind kind = random() % 5 == 0 ? SessionKind::shortBreak : SessionKind::focus;
        std::optional<FocusProfile> p;
        if (random() % 3)
            p = profiles[random() % profiles.size()];
        sessions.push_back(session(kind, segments, random() % 2 == 0, p));
    }

    struct Case
    {
        ReportPeriod period;
        int firstWeekday;
        Date reportDate;
        Date now;
    };
    // Chosen around the New York clock change on 8 March: a month under way that contains it, a
    // finished week whose comparison week contains it, and the day itself, cut off at 22:30.
    const Case cases[] = {
        {ReportPeriod::month, 1, local(ny, 2026, 3, 12, 14, 7), local(ny, 2026, 3, 12, 14, 7)},
        {ReportPeriod::week, 2, local(ny, 2026, 3, 10), local(ny, 2026, 3, 19)},
        {ReportPeriod::day, 1, local(ny, 2026, 3, 8, 4), local(ny, 2026, 3, 8, 22, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.period)));
        Calendar calendar(ny, c.firstWeekday);
        ReportWindow w = window(c.period, c.reportDate, c.now, calendar);
        AnalyticsReport report =
            AnalyticsAggregator::report(activity, sessions, rules, w, calendar);
        // Exact equality, although the fields are sums of doubles. The single pass therefore has
        // to add its pieces so that they round as the separate calculation does; reordering the
        // sums could break this by a tiny amount.
        EXPECT_EQ(report.current, MetricsAggregator::report(activity, sessions, rules, w.current));
        EXPECT_EQ(report.previous,
                  MetricsAggregator::report(activity, sessions, rules, w.previous));
        EXPECT_EQ(report.comparisonCurrent,
                  MetricsAggregator::report(activity, sessions, rules, w.comparisonCurrent));
        // Two empty reports would also be equal, so these make sure the comparison had something
        // to compare.
        EXPECT_GT(report.current.screenSeconds, 0);
        EXPECT_GT(report.current.focusSeconds, 0);

        double hours = 0;
        for (const UsageRow &row : report.hours)
            hours += row.seconds;
        // The hour rows split the same screen time into other pieces, so rounding may differ
        // slightly and a small tolerance is needed.
        EXPECT_NEAR(hours, report.current.screenSeconds, 1e-6);

        for (std::size_t k = 0; k < report.days.size(); ++k) {
            const AnalyticsPoint &point = report.days[k];
            // A point carries only its start. It lasts until the next point, and the last one
            // until the end of the current window, which is now when the period is still under
            // way.
            Date end = k + 1 < report.days.size() ? report.days[k + 1].date : w.current.end;
            MetricsReport day =
                MetricsAggregator::report(activity, sessions, rules, DateInterval(point.date, end));
            EXPECT_EQ(point.screenSeconds, day.screenSeconds);
            EXPECT_EQ(point.focusSeconds, day.focusSeconds);
            EXPECT_EQ(point.categories, day.categories);
        }

        double timer = 0;
        for (const ProfileMetric &m : report.profiles) {
            std::vector<FocusSession> group;
            for (const FocusSession &s : sessions) {
                std::string key =
                    s.profile ? s.profile->id.toString() + ":" + s.profile->name : "unassigned";
                // Repeats the grouping by hand: focus sessions that begin before the window ends
                // and end at or after its start. A session without an end is treated as reaching
                // the window's end. The inclusive comparison keeps one that finished exactly at
                // the start, whose completion still counts.
                if (key == m.id && s.kind == SessionKind::focus && s.startedAt < w.current.end &&
                    s.endedAt.value_or(w.current.end) >= w.current.start)
                    group.push_back(s);
            }
            MetricsReport own = MetricsAggregator::report(activity, group, rules, w.current);
            EXPECT_EQ(m.activeFocusSeconds, own.focusSeconds) << m.id;
            EXPECT_EQ(m.completedPomodoros, own.completedPomodoros) << m.id;
            timer += m.timerSeconds;
        }
        EXPECT_FALSE(report.profiles.empty());
        // Running time includes stretches without any activity, and it is added up per group, so
        // it cannot be less than the active focus. The small term absorbs rounding.
        EXPECT_GE(timer + 1e-6, report.current.focusSeconds);
    }
}

TEST(AnalyticsAggregator, StopsWhereTheCalendarCannotGo)
{
    // A window reaching beyond the dates the calendar can place: the day and hour walks stop
    // there instead of spinning, and nothing lands outside the 24 hours.
    Calendar calendar = Calendar::utc();
    const Date edge = 3.2e11;
    // Filled in by hand to get a window that runs ten days past the edge. The previous interval is
    // empty, since it starts and ends on the same date.
    ReportWindow w;
    w.period = DateInterval(edge - 3 * kDay, edge + 10 * kDay);
    w.current = w.period;
    w.previous = DateInterval(edge - 3 * kDay, edge - 3 * kDay);
    w.comparisonCurrent = w.current;
    std::vector<ActivityInterval> activity{
        interval(app("Editor"), edge - 2 * kDay, edge + 5 * kDay)};
    AnalyticsReport report = AnalyticsAggregator::report(activity, {}, {}, w, calendar);
    ASSERT_EQ(report.hours.size(), 24u);
    // Three days of the window lie before the edge, and one more point is allowed for the place
    // where the walk stops. As an upper bound it leaves the exact stopping point open.
    EXPECT_LE(report.days.size(), 4u);
    double hours = 0;
    for (const UsageRow &row : report.hours)
        hours += row.seconds;
    // The activity has two days before the edge, and one extra hour is allowed for the last
    // bucket.
    EXPECT_LE(hours, 2 * kDay + kHour);
    // The total is not cut at the edge: two days before it and five after make 7. Here the hour
    // rows may add up to less than the screen time, unlike in an ordinary window.
    EXPECT_EQ(report.current.screenSeconds, 7 * kDay);
}
