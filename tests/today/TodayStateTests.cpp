/*
 * Checks the functions that prepare the Today page's texts and numbers, with fixed input and
 * without creating a widget. Intervals and sessions are placed relative to one fixed day start and
 * read through a UTC calendar, so the results do not depend on the time zone of the machine.
 * Several tests run a table of named cases, where the name is added to the failure message.
 */
#include "views/TodayState.h"

#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// 2026-03-02 00:00:00 UTC, the start of the day the tests look at.
constexpr Date kDayStart = 794102400.0;
// Dates count in seconds, so hours are multiplied by 3600.
constexpr Date kNoon = kDayStart + 12 * 3600;

// Builds an interval whose identifier is "org.example." plus the app name, which is what the app
// rules below match. Without a domain the identity carries none. The random id is not compared
// anywhere.
ActivityInterval interval(const char *app, Date start, Date end, const char *domain = nullptr)
{
    ActivityIdentity identity{std::string("org.example.") + app, app, std::nullopt};
    if (domain)
        identity.domain = domain;
    return ActivityInterval{Uuid::random(), identity, TimeSpan(start, end)};
}

// Reduces intervals to one word each, the domain if there is one and otherwise the app name, so
// that order and selection can be compared as a list. The identity is read unchecked; interval()
// fills it in.
std::vector<std::string> names(const std::vector<ActivityInterval> &intervals)
{
    std::vector<std::string> result;
    for (const ActivityInterval &i : intervals)
        result.push_back(i.identity->domain.value_or(i.identity->appName));
    return result;
}

TEST(TodayIntervals, OverlapTheDayStrictlyStayWholeAndComeNewestFirst)
{
    const Calendar calendar = Calendar::utc();
    // The first two rules exclude an app and a domain; the third excludes nothing and just assigns
    // the work category.
    const std::vector<TrackingRule> rules{TrackingRule(Uuid::random(),
                                                       TrackingRule::Kind::app,
                                                       "org.example.Secret",
                                                       ActivityCategory::other,
                                                       true),
                                          TrackingRule(Uuid::random(),
                                                       TrackingRule::Kind::domain,
                                                       "hidden.example",
                                                       ActivityCategory::other,
                                                       true),
                                          TrackingRule(Uuid::random(),
                                                       TrackingRule::Kind::app,
                                                       "org.example.Editor",
                                                       ActivityCategory::work,
                                                       false)};
    // The list probes both edges of the day. Ending exactly at its start or starting exactly at
    // its end is outside, while one second before the end is inside. The two Browser entries
    // differ only in their domain, so the domain rule must drop one and keep the other.
    const std::vector<ActivityInterval> visible{
        interval("Midnight", kDayStart - 600, kDayStart + 1200),
        interval("EndsAtStart", kDayStart - 600, kDayStart),
        interval("Yesterday", kDayStart - 7200, kDayStart - 3600),
        interval("Editor", kNoon, kNoon + 60),
        interval("Secret", kNoon + 100, kNoon + 200),
        interval("Browser", kNoon + 300, kNoon + 400, "hidden.example"),
        interval("Browser", kNoon + 300, kNoon + 400, "docs.example"),
        interval("Same", kNoon, kNoon + 30),
        interval("StartsTomorrow", kDayStart + 86400, kDayStart + 86500),
        interval("LastSecond", kDayStart + 86399, kDayStart + 86500),
    };
    const std::vector<ActivityInterval> today =
        TodayState::intervals(visible, kNoon + 500, calendar, rules);
    // Equal starts keep their order; the excluded app and site never show.
    EXPECT_EQ(
        names(today),
        (std::vector<std::string>{"LastSecond", "docs.example", "Editor", "Same", "Midnight"}));

    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // The last entry is the oldest, the one that began before midnight. It runs from 600 seconds
    // before to 1200 after, 1800 in all, hence 30m and not 20m.
    const TodayState::IntervalRow midnight =
        TodayState::intervalRow(today.back(), rules, calendar, locale);
    // Its own start before midnight and its full length, not the part inside today.
    EXPECT_EQ(midnight.time, locale.toString(QTime(23, 50), QLocale::ShortFormat));
    // The 17 extra seconds are dropped, not rounded or shown.
    EXPECT_EQ(TodayState::timeText(kDayStart - 600 + 17, calendar, QLocale::c()),
              QStringLiteral("23:50"));
    EXPECT_EQ(midnight.duration, QStringLiteral("30m"));

    // A site is titled by its domain and names the app below. No rule matches it, so it counts as
    // uncategorized; the editor in the next row gets its category from the third rule.
    const TodayState::IntervalRow site = TodayState::intervalRow(today[1], rules, calendar, locale);
    EXPECT_EQ(site.title, QStringLiteral("docs.example"));
    EXPECT_EQ(site.subtitle, QStringLiteral("Browser · Uncategorized"));
    const TodayState::IntervalRow app = TodayState::intervalRow(today[2], rules, calendar, locale);
    EXPECT_EQ(app.title, QStringLiteral("Editor"));
    EXPECT_EQ(app.subtitle, QStringLiteral("Editor · Work"));
}

TEST(TodayIntervals, TheListStopsAtOneHundredWithAFootnote)
{
    EXPECT_FALSE(TodayState::showsFootnote(0));
    // Exactly one hundred still fits, so nothing is left out and no note is needed.
    EXPECT_FALSE(TodayState::showsFootnote(100));
    EXPECT_TRUE(TodayState::showsFootnote(101));
    EXPECT_EQ(TodayState::footnoteText(),
              QStringLiteral("Showing the latest 100 intervals. Export CSV for full history."));
}

TEST(MetricTilesState, ComparisonTexts)
{
    // The real minus sign, U+2212, not the hyphen of the keyboard; a later check rules the hyphen
    // out.
    const QString minus(QChar(0x2212));
    struct Case
    {
        const char *name;
        std::optional<double> current;
        std::optional<double> prior;
        std::optional<QString> text;
    };
    // A missing value on either side gives no text, while a prior of zero or below gives a
    // sentence. Otherwise the difference is shown with its sign: 3600 - 2700 = 900 seconds is
    // +15m, and equal values count as +0s.
    const Case cases[] = {
        {"NoCurrent", std::nullopt, 100.0, std::nullopt},
        {"NoPrior", 100.0, std::nullopt, std::nullopt},
        {"PriorZero", 3600.0, 0.0, QStringLiteral("No prior recorded time")},
        {"PriorNegative", 3600.0, -5.0, QStringLiteral("No prior recorded time")},
        {"More", 3600.0, 2700.0, QStringLiteral("+15m vs previous")},
        {"Less", 2700.0, 3600.0, minus + QStringLiteral("15m vs previous")},
        {"Equal", 2700.0, 2700.0, QStringLiteral("+0s vs previous")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MetricTiles::comparisonText(c.current, c.prior), c.text);
    }
    EXPECT_FALSE(MetricTiles::comparisonText(2700.0, 3600.0)->startsWith(u'-'));

    MetricsReport previous;
    previous.completedPomodoros = 3;
    EXPECT_EQ(MetricTiles::pomodorosComparison(previous), QStringLiteral("Previously 3"));
    EXPECT_EQ(MetricTiles::pomodorosComparison(std::nullopt), std::nullopt);
}

TEST(UsageListsState, BarsScaleToTheFirstRowUnlessItIsTiny)
{
    const auto rows = [](std::initializer_list<double> seconds) {
        std::vector<UsageRow> result;
        for (double s : seconds)
            result.push_back({"id" + std::to_string(result.size()), "Row", s});
        return result;
    };
    struct Case
    {
        const char *name;
        std::vector<UsageRow> rows;
        std::vector<double> fractions;
    };
    const Case cases[] = {
        {"Proportional", rows({3600, 1800, 900}), {1, 0.5, 0.25}},
        {"FirstIsOneSecond", rows({1, 0.5}), {1, 0.5}},
        {"FirstBelowOneSecond", rows({0.5, 0.25}), {0.5, 0.25}},
        // Out of order input is capped rather than drawn past the edge.
        {"Capped", rows({10, 40}), {1, 1}},
        {"Zero", rows({0}), {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> fractions;
        for (const UsageRow &row : c.rows)
            fractions.push_back(UsageLists::barFraction(c.rows, row));
        // Comparing doubles exactly works here because 1, 0.5, 0.25 and 0 have exact binary forms.
        EXPECT_EQ(fractions, c.fractions);
    }

    std::vector<UsageRow> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back({std::to_string(i), "Row", 100.0 - i});
    const std::span<const UsageRow> shown = UsageLists::shownRows(twenty);
    ASSERT_EQ(shown.size(), 12U);
    // Ids count from 0, so the twelfth and last row shown is "11".
    EXPECT_EQ(shown.back().id, "11");
    EXPECT_EQ(UsageLists::shownRows(std::span(twenty).first(3)).size(), 3U);

    // The title is put in lower case inside the sentence.
    EXPECT_EQ(UsageLists::emptyText(QStringLiteral("Websites")),
              QStringLiteral("No websites recorded."));
    EXPECT_EQ(UsageLists::emptyText(QStringLiteral("Apps")), QStringLiteral("No apps recorded."));
}

TEST(DailyFocusLineText, MinutesAgainstTheReferenceThenAnInvitationToRest)
{
    FocusSession session;
    session.kind = SessionKind::focus;
    session.startedAt = kDayStart + 3600;
    session.plannedDuration = 3600;
    // Only 25 of the 60 planned minutes were worked; the text must count this segment and not the
    // plan.
    session.segments = {TimeSpan(kDayStart + 3600, kDayStart + 3600 + 25 * 60)};
    session.endedAt = session.segments.back().end;
    const std::vector<FocusSession> sessions{session};
    // Runs the same session against a chosen reference in minutes; an empty string stands for no
    // measurement.
    const auto line = [&](int reference) {
        const std::optional<DailyFocus> focus =
            DailyFocus::measure(sessions, reference, kNoon, Calendar::utc());
        return focus ? TodayState::dailyFocusText(*focus) : QString();
    };
    EXPECT_EQ(line(60), QStringLiteral("25 of 60 min focus today"));
    // Reaching the reference exactly is enough for the invitation to rest.
    EXPECT_EQ(line(25), QStringLiteral("25 of 25 min focus today. A good moment to rest."));
    // A reference of 0 yields no measurement, so there is no line at all.
    EXPECT_EQ(line(0), QString());
}

} // namespace
} // namespace ombrel
