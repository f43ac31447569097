#include "MetricsAggregator.h"
#include "ReportTestSupport.h"
#include "RuleResolver.h"
#include "SpanSweep.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <vector>

using namespace ombrel;
using namespace ombrel::test;

namespace {

constexpr double kMin = 60;
const Date kNine = utc(2026, 4, 15, 9);
const DateInterval kRange(kNine, kNine + 8 * kHour);

// Minutes after 09:00.
Date at(double minutes)
{
    return kNine + minutes * kMin;
}
TimeSpan span(double fromMinute, double toMinute)
{
    return TimeSpan(at(fromMinute), at(toMinute));
}
ActivityInterval use(const ActivityIdentity &identity, double fromMinute, double toMinute)
{
    return interval(identity, at(fromMinute), at(toMinute));
}

using C = ActivityCategory;

} // namespace

TEST(SpanSweep, UnionMergesOverlappingAndTouchingSpans)
{
    struct Case
    {
        const char *what;
        std::vector<TimeSpan> in;
        std::vector<TimeSpan> out;
    };
    TimeSpan reversed;
    reversed.start = at(50);
    reversed.end = at(40); // as decoded: dates taken as stored
    const Case cases[] = {
        {"touching spans merge", {span(0, 60), span(60, 120)}, {span(0, 120)}},
        {"zero-length spans are dropped", {span(10, 10), span(20, 30)}, {span(20, 30)}},
        {"unsorted input, nested and apart",
         {span(90, 100), span(0, 60), span(10, 20)},
         {span(0, 60), span(90, 100)}},
        {"a later span that ends sooner keeps the longer end",
         {span(0, 60), span(30, 40), span(40, 70)},
         {span(0, 70)}},
        {"a reversed span has no length", {reversed, span(0, 5)}, {span(0, 5)}},
        {"nothing", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sweep::unionOf(c.in), c.out);
    }
}

TEST(MetricsAggregator, NoActivityStillCountsCompletedSessions)
{
    std::vector<FocusSession> sessions{focusSession({span(0, 25)})};
    MetricsReport report = MetricsAggregator::report({}, sessions, {}, kRange);
    EXPECT_EQ(report.screenSeconds, 0);
    EXPECT_EQ(report.focusSeconds, 0);
    EXPECT_EQ(report.completedPomodoros, 1);
    EXPECT_TRUE(report.apps.empty());
    EXPECT_TRUE(report.sites.empty());
    EXPECT_TRUE(report.categories.empty());
}

TEST(MetricsAggregator, OverlapCountsOnceInScreenTimeAndTwiceInRows)
{
    ActivityIdentity editor = app("Editor");
    std::vector<ActivityInterval> activity{use(editor, 0, 60),
                                           use(editor, 30, 90),
                                           // Cut at the range's start: only 10 minutes count.
                                           interval(editor, kNine - 20 * kMin, at(10))};
    MetricsReport report = MetricsAggregator::report(activity, {}, {}, kRange);
    EXPECT_EQ(report.screenSeconds, 90 * kMin);
    ASSERT_EQ(report.apps.size(), 1u);
    EXPECT_EQ(report.apps[0], (UsageRow{"com.example.Editor", "Editor", 130 * kMin}));
    ASSERT_EQ(report.categories.size(), 1u);
    EXPECT_EQ(report.categories[0], (UsageRow{"Uncategorized", "Uncategorized", 130 * kMin}));
}

TEST(MetricsAggregator, ExcludedActivityCountsNowhere)
{
    ActivityIdentity chat = app("Chat");
    ActivityIdentity editor = app("Editor");
    std::vector<TrackingRule> rules{appRule("com.example.Chat", C::communication, true),
                                    siteRule("video.example", C::entertainment, true),
                                    siteRule("docs.example", C::learning)};
    std::vector<ActivityInterval> activity{use(chat, 0, 30),
                                           use(browserAt("video.example"), 30, 60),
                                           use(browserAt("docs.example"), 60, 80),
                                           use(editor, 80, 90)};
    std::vector<FocusSession> sessions{focusSession({span(0, 120)})};
    MetricsReport report = MetricsAggregator::report(activity, sessions, rules, kRange);
    EXPECT_EQ(report.screenSeconds, 30 * kMin);
    EXPECT_EQ(report.focusSeconds, 30 * kMin);
    // Browser time counts for the browser and for the website.
    EXPECT_EQ(report.apps,
              (std::vector<UsageRow>{{"org.example.Browser", "Browser", 20 * kMin},
                                     {"com.example.Editor", "Editor", 10 * kMin}}));
    EXPECT_EQ(report.sites, (std::vector<UsageRow>{{"docs.example", "docs.example", 20 * kMin}}));
    EXPECT_EQ(report.categories,
              (std::vector<UsageRow>{{"Learning", "Learning", 20 * kMin},
                                     {"Uncategorized", "Uncategorized", 10 * kMin}}));
}

TEST(MetricsAggregator, ActiveFocusIsActivityInsideRunningFocus)
{
    ActivityIdentity editor = app("Editor");
    std::vector<ActivityInterval> activity{
        use(editor, 10, 50), use(editor, 20, 30), use(editor, 100, 130)};
    std::vector<FocusSession> sessions{
        // Paused from 25 to 35: 15 + 15 minutes of the activity count.
        focusSession({span(0, 25), span(35, 60)}),
        // A break adds nothing, even over activity.
        session(SessionKind::shortBreak, {span(100, 110)}, true),
        // Ended early: never completed, but its running time still counts.
        focusSession({span(120, 125)}, false),
        // Focus while nothing was recorded adds nothing.
        focusSession({span(200, 225)}),
        // Overlapping sessions count their shared time once.
        focusSession({span(40, 50)}, false),
    };
    MetricsReport report = MetricsAggregator::report(activity, sessions, {}, kRange);
    EXPECT_EQ(report.screenSeconds, 70 * kMin);
    EXPECT_EQ(report.focusSeconds, 35 * kMin);
    EXPECT_EQ(report.completedPomodoros, 2);
}

TEST(MetricsAggregator, CompletionCountsWhenTheEndLiesInTheRange)
{
    const Date s = kRange.start;
    const Date e = kRange.end;
    struct Case
    {
        const char *what;
        FocusSession session;
        int counted;
    };
    const Case cases[] = {
        {"completed a second before the start",
         session(SessionKind::focus, {TimeSpan(s - 1501, s - 1)}, true),
         0},
        {"started before, completed inside",
         session(SessionKind::focus, {TimeSpan(s - 600, s + 900)}, true),
         1},
        {"completed exactly at the start",
         session(SessionKind::focus, {TimeSpan(s - 1500, s)}, true),
         1},
        {"completed exactly at the end",
         session(SessionKind::focus, {TimeSpan(e - 1500, e)}, true),
         0},
        {"ended early inside", session(SessionKind::focus, {TimeSpan(s, s + 600)}, false), 0},
        {"a completed break", session(SessionKind::longBreak, {TimeSpan(s, s + 900)}, true), 0},
        {"completed but without an end",
         session(
             SessionKind::focus, {TimeSpan(s, s + 1500)}, true, std::nullopt, std::nullopt, true),
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FocusSession> sessions{c.session};
        EXPECT_EQ(MetricsAggregator::report({}, sessions, {}, kRange).completedPomodoros,
                  c.counted);
    }
}

TEST(MetricsAggregator, RowsTiedOnSecondsAreOrderedByName)
{
    // Equal names of two bundle identifiers keep the order in which they first came.
    ActivityIdentity twinB{"com.example.twin-b", "Twin", std::nullopt};
    ActivityIdentity twinA{"com.example.twin-a", "Twin", std::nullopt};
    std::vector<ActivityInterval> activity{
        use(app("beta"), 0, 10),
        use(app("Beta"), 10, 20),
        use(app("Alpha"), 20, 30),
        use(twinB, 30, 40),
        use(twinA, 40, 50),
        use(app("Zed"), 50, 80),
        use(app("Émile"), 80, 90),
    };
    // The application row takes the name of its last interval.
    activity.push_back(interval({"com.example.Zed", "Zed 2", std::nullopt}, at(90), at(95)));
    std::vector<TrackingRule> rules{appRule("com.example.Alpha", C::work),
                                    appRule("com.example.Zed", C::other)};
    MetricsReport report = MetricsAggregator::report(activity, {}, rules, kRange);
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (const UsageRow &row : report.apps) {
        names.push_back(row.name);
        ids.push_back(row.id);
    }
    // Code-point order is case-sensitive: capitals before lower case, accents after both.
    EXPECT_EQ(
        names,
        (std::vector<std::string>{"Zed 2", "Alpha", "Beta", "Twin", "Twin", "beta", "Émile"}));
    EXPECT_EQ(ids[3], "com.example.twin-b");
    EXPECT_EQ(ids[4], "com.example.twin-a");
    EXPECT_EQ(report.categories,
              (std::vector<UsageRow>{{"Uncategorized", "Uncategorized", 50 * kMin},
                                     {"Other", "Other", 35 * kMin},
                                     {"Work", "Work", 10 * kMin}}));
}

TEST(MetricsAggregator, CanonicallyEquivalentTextsShareARow)
{
    // "é" precomposed and as "e" with a combining accent.
    const std::string composed = "caf\xC3\xA9";
    const std::string decomposed = "cafe\xCC\x81";
    std::vector<ActivityInterval> activity{
        interval({"org." + decomposed, "Caf\xC3\xA9", std::nullopt}, at(0), at(10)),
        interval({"org." + composed, "Caf\xC3\xA9", std::nullopt}, at(10), at(30)),
        interval({"org.browser", "Browser", composed + ".example"}, at(30), at(35)),
        interval({"org.browser", "Browser", decomposed + ".example"}, at(35), at(45)),
        // Case still tells rows apart.
        interval({"org.Browser", "Browser", std::nullopt}, at(45), at(46)),
    };
    std::vector<TrackingRule> rules{appRule("org." + composed, C::work)};
    MetricsReport report = MetricsAggregator::report(activity, {}, rules, kRange);
    // The first text seen names the row.
    EXPECT_EQ(report.apps,
              (std::vector<UsageRow>{{"org." + decomposed, "Caf\xC3\xA9", 30 * kMin},
                                     {"org.browser", "Browser", 15 * kMin},
                                     {"org.Browser", "Browser", 1 * kMin}}));
    EXPECT_EQ(report.sites,
              (std::vector<UsageRow>{{composed + ".example", composed + ".example", 15 * kMin}}));
    EXPECT_EQ(report.categories,
              (std::vector<UsageRow>{{"Work", "Work", 30 * kMin},
                                     {"Uncategorized", "Uncategorized", 16 * kMin}}));
}

TEST(MetricsAggregator, CategoriesFollowTheRulesInForce)
{
    ActivityIdentity editor = app("Editor");
    std::vector<ActivityInterval> activity{use(editor, 0, 30),
                                           use(browserAt("docs.example"), 30, 40),
                                           use(browserAt("news.example"), 40, 45)};
    std::vector<TrackingRule> rules{appRule("org.example.browser", C::entertainment),
                                    siteRule("docs.example", C::learning),
                                    appRule("com.example.editor", C::work)};
    MetricsReport withRules = MetricsAggregator::report(activity, {}, rules, kRange);
    EXPECT_EQ(withRules.categories,
              (std::vector<UsageRow>{{"Work", "Work", 30 * kMin},
                                     {"Learning", "Learning", 10 * kMin},
                                     {"Entertainment", "Entertainment", 5 * kMin}}));
    // With the editor's rule deleted its time is uncategorized; no category row is left empty.
    rules.pop_back();
    MetricsReport deleted = MetricsAggregator::report(activity, {}, rules, kRange);
    EXPECT_EQ(deleted.categories,
              (std::vector<UsageRow>{{"Uncategorized", "Uncategorized", 30 * kMin},
                                     {"Learning", "Learning", 10 * kMin},
                                     {"Entertainment", "Entertainment", 5 * kMin}}));
}

TEST(MetricsAggregator, DayAndWeekFollowTheCalendar)
{
    const std::string ny = "America/New_York";
    Calendar calendar(ny, 2);
    std::optional<DateInterval> day = MetricsAggregator::day(local(ny, 2026, 3, 8, 15), calendar);
    ASSERT_TRUE(day);
    EXPECT_EQ(*day, DateInterval(local(ny, 2026, 3, 8), local(ny, 2026, 3, 9)));
    EXPECT_EQ(day->duration(), 23 * kHour);
    std::optional<DateInterval> week = MetricsAggregator::week(local(ny, 2026, 3, 8, 15), calendar);
    ASSERT_TRUE(week);
    EXPECT_EQ(*week, DateInterval(local(ny, 2026, 3, 2), local(ny, 2026, 3, 9)));
    EXPECT_FALSE(MetricsAggregator::day(std::numeric_limits<double>::quiet_NaN(), calendar));
}

namespace {

// The totals worked out the plain way, pair by pair, as a reference for the sweeps.
struct Reference
{
    double screen = 0;
    double focus = 0;
    std::map<std::string, double> apps;
    std::map<std::string, double> categories;
};

Reference reference(const std::vector<ActivityInterval> &activity,
                    const std::vector<FocusSession> &sessions,
                    const std::vector<TrackingRule> &rules,
                    const DateInterval &range)
{
    Reference r;
    std::vector<TimeSpan> counted;
    for (const ActivityInterval &a : activity) {
        if (RuleResolver::isExcluded(a.identity, rules))
            continue;
        if (auto part = a.span.clipped(range)) {
            counted.push_back(*part);
            r.apps[a.identity->bundleID] += part->duration();
            r.categories[std::string(rawValue(RuleResolver::category(a.identity, rules)))] +=
                part->duration();
        }
    }
    std::vector<TimeSpan> running;
    for (const FocusSession &s : sessions)
        if (s.kind == SessionKind::focus)
            for (const TimeSpan &segment : s.segments)
                if (auto part = segment.clipped(range))
                    running.push_back(*part);
    std::vector<TimeSpan> screen = sweep::unionOf(counted);
    std::vector<TimeSpan> focus = sweep::unionOf(running);
    for (const TimeSpan &a : screen) {
        r.screen += a.duration();
        for (const TimeSpan &b : focus)
            r.focus += std::max(0.0, std::min(a.end, b.end) - std::max(a.start, b.start));
    }
    return r;
}

} // namespace

TEST(MetricsAggregator, MatchesThePlainDefinitionOnRandomData)
{
    std::mt19937_64 random(7);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    std::vector<ActivityIdentity> identities{app("A"),
                                             app("B"),
                                             app("C"),
                                             app("D"),
                                             browserAt("docs.example"),
                                             browserAt("video.example")};
    std::vector<TrackingRule> rules{appRule("com.example.b", C::work),
                                    appRule("com.example.c", C::other, true),
                                    siteRule("docs.example", C::learning),
                                    siteRule("video.example", C::entertainment, true)};
    std::vector<ActivityInterval> activity;
    std::vector<FocusSession> sessions;
    for (int i = 0; i < 300; ++i) {
        Date start = uniform(at(-120), at(600));
        activity.push_back(interval(
            identities[random() % identities.size()], start, start + uniform(0, 40 * kMin)));
    }
    for (int i = 0; i < 25; ++i) {
        Date start = uniform(at(-60), at(560));
        Date pause = start + uniform(0, 20 * kMin);
        sessions.push_back(session(
            random() % 4 ? SessionKind::focus : SessionKind::longBreak,
            {TimeSpan(start, pause), TimeSpan(pause + uniform(0, 10 * kMin), pause + 25 * kMin)},
            true));
    }
    for (int trial = 0; trial < 20; ++trial) {
        Date s = uniform(at(-60), at(500));
        DateInterval range(s, s + uniform(0, 6 * kHour));
        SCOPED_TRACE(trial);
        MetricsReport report = MetricsAggregator::report(activity, sessions, rules, range);
        Reference expected = reference(activity, sessions, rules, range);
        EXPECT_DOUBLE_EQ(report.screenSeconds, expected.screen);
        EXPECT_DOUBLE_EQ(report.focusSeconds, expected.focus);
        ASSERT_EQ(report.apps.size(), expected.apps.size());
        for (const UsageRow &row : report.apps)
            EXPECT_DOUBLE_EQ(row.seconds, expected.apps[row.id]) << row.id;
        ASSERT_EQ(report.categories.size(), expected.categories.size());
        for (const UsageRow &row : report.categories)
            EXPECT_DOUBLE_EQ(row.seconds, expected.categories[row.id]) << row.id;
        for (std::size_t k = 1; k < report.apps.size(); ++k)
            EXPECT_GE(report.apps[k - 1].seconds, report.apps[k].seconds);
    }
}
