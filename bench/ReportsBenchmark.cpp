// The analytics of the reports page over a synthetic history: a day, a week and a month window
// (each with its prior period), and the month again with four times the history before it,
// which should cost about the same.
#include "AnalyticsAggregator.h"
#include "Calendar.h"
#include "ReportWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

// Builds reproducible histories in memory and times the analytics over them for windows seen from
// one fixed moment. A seeded generator fills a History day by day, and year() and longHistory()
// each keep one for the life of the process, so repeated runs share the data. The benchmark
// functions choose a period and a history and hand them to analytics(), which times only the
// report. Two more runs serve as reference points: one gets just the entries its month window
// needs, the other merely scans dates. Building and filtering come before the timed loops.
constexpr double kHour = 3600;
constexpr int kIntervalsPerDay = 400;
constexpr int kFocusPerDay = 12;
constexpr int kHistoryDays = 365;

const Calendar &calendar()
{
    static const Calendar c("Europe/Madrid", 2);
    return c;
}

// The report is taken late on the last day of a month, so that the month window is nearly whole
// and compares with all of the month before; the week and the day are under way.
Date now()
{
    // Dates count seconds from 2001-01-01 00:00 UTC: 9,495 days make 820,368,000 and 16.5 hours
    // add 59,400. A fixed moment keeps the windows the same whatever day the benchmark runs.
    return 820427400.0; // 2026-12-31 17:30 in Madrid (16:30 UTC)
}

class History
{
public:
    // `days` calendar days of history, ending with the day of now().
    explicit History(int days)
    {
        // The fixed seed repeats the same history on each run with the same standard library. All
        // draws come from this one stream, so adding, removing or reordering one changes the data
        // after it and makes earlier timings harder to compare.
        std::mt19937_64 random(0x5eed2026);
        for (int a = 0; a < 40; ++a)
            m_apps.push_back({"org.example.Application" + std::to_string(a),
                              "Application " + std::to_string(a),
                              std::nullopt});
        std::vector<std::string> sites;
        for (int s = 0; s < 30; ++s)
            sites.push_back("site" + std::to_string(s) + ".example.org");

        // Six of the 40 applications and four of the 30 sites are named here; the others, and the
        // three browsers, have no rule of their own.
        m_rules = {
            TrackingRule(uuid(random),
                         TrackingRule::Kind::app,
                         "org.example.application0",
                         ActivityCategory::work,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::app,
                         "org.example.application1",
                         ActivityCategory::work,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::app,
                         "org.example.application2",
                         ActivityCategory::communication,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::app,
                         "org.example.application3",
                         ActivityCategory::communication,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::app,
                         "org.example.application7",
                         ActivityCategory::other,
                         true),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::app,
                         "org.example.application39",
                         ActivityCategory::other,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::domain,
                         "site0.example.org",
                         ActivityCategory::learning,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::domain,
                         "site1.example.org",
                         ActivityCategory::learning,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::domain,
                         "site2.example.org",
                         ActivityCategory::entertainment,
                         false),
            TrackingRule(uuid(random),
                         TrackingRule::Kind::domain,
                         "site3.example.org",
                         ActivityCategory::entertainment,
                         true),
        };
        std::vector<FocusProfile> profiles;
        for (const char *name : {"Deep work", "Writing", "Study"})
            profiles.push_back({uuid(random), name, TimerConfiguration()});

        auto uniform = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(random);
        };
        Date today = *calendar().startOfDay(now());
        // Both end days count, hence 1 - days: with 365 days this goes back 364, from 2026-12-31
        // to 2026-01-01.
        Date first = *calendar().addingDays(1 - days, today);
        for (int d = 0; d < days; ++d) {
            // Asked of the calendar rather than found by adding 86,400 s, because Madrid has days
            // of 23 and 25 hours. The offsets below are elapsed time, so on the two days when the
            // clocks change they land an hour off the usual clock time.
            Date dayStart = *calendar().addingDays(d, first);
            // Intervals of about 100 s from 08:00, with short gaps and the odd overlap.
            Date t = dayStart + 8 * kHour;
            for (int i = 0; i < kIntervalsPerDay; ++i) {
                double length = uniform(20, 170);
                Date start = t;
                // One interval in 20 starts up to 30 s early. As the one before may last only 20
                // s, an early start can even precede that one's start, so the list is not strictly
                // sorted. About one in ten of the rest starts late and leaves a gap.
                if (random() % 20 == 0)
                    start -= uniform(0, 30);
                else if (random() % 10 == 0)
                    start += uniform(0, 120);
                ActivityIdentity identity = m_apps[random() % m_apps.size()];
                // A third of the intervals, about 133 a day, become browser visits with a site.
                // The application drawn above is then discarded, but its draw has still advanced
                // the generator.
                if (random() % 3 == 0) {
                    identity =
                        ActivityIdentity{"org.example.Browser" + std::to_string(random() % 3),
                                         "Browser",
                                         sites[random() % sites.size()]};
                }
                m_activity.push_back(
                    {uuid(random), std::move(identity), TimeSpan(start, start + length)});
                // The next interval follows the shifted end, so gaps and overlaps move the rest of
                // the day. At about 100 s a step, 400 intervals fill some 11 hours, which on the
                // last day runs past now().
                t = start + length;
            }
            // Focus sessions of 25 minutes from 08:30, some paused once, with breaks between.
            Date s = dayStart + 8.5 * kHour;
            for (int f = 0; f < kFocusPerDay; ++f) {
                std::vector<TimeSpan> segments;
                Date end = s + 1500;
                // A pause lengthens the session but not the focused time. Paused at 600 s for 120
                // s, the segments are 0 to 600 and 720 to 1,620: still 1,500 s in all, with the
                // end moved to 1,620.
                if (random() % 3 == 0) {
                    Date pause = s + uniform(300, 1200);
                    double away = uniform(60, 600);
                    segments = {TimeSpan(s, pause), TimeSpan(pause + away, end + away)};
                    end += away;
                } else {
                    segments = {TimeSpan(s, end)};
                }
                // One session in five is marked as not completed, though its segments still add up
                // to the full 1,500 s. One in four has no profile.
                bool completed = random() % 5 != 0;
                std::optional<FocusProfile> profile;
                if (random() % 4 != 0)
                    profile = profiles[random() % profiles.size()];
                m_sessions.emplace_back(
                    uuid(random), SessionKind::focus, s, 1500, segments, end, completed, profile);
                m_sessions.emplace_back(uuid(random),
                                        SessionKind::shortBreak,
                                        end,
                                        300,
                                        std::vector<TimeSpan>{TimeSpan(end, end + 300)},
                                        end + 300,
                                        true);
                // A round takes at most 1,500 + 600 + 300 + 900 = 3,300 s, so twelve end within 11
                // hours of the first start and never reach the next day.
                s = end + 300 + uniform(0, 900);
            }
        }
    }

    const std::vector<ActivityInterval> &activity() const { return m_activity; }
    const std::vector<FocusSession> &sessions() const { return m_sessions; }
    const std::vector<TrackingRule> &rules() const { return m_rules; }

private:
    // Takes one draw per byte from the shared generator, so the identifiers repeat between runs
    // too.
    static Uuid uuid(std::mt19937_64 &random)
    {
        Uuid::Bytes bytes;
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(random());
        return Uuid(bytes);
    }

    std::vector<ActivityIdentity> m_apps;
    std::vector<ActivityInterval> m_activity;
    std::vector<FocusSession> m_sessions;
    std::vector<TrackingRule> m_rules;
};

// Built on first use and then kept, as the library may call a benchmark function several times.
// Callers ask for it before their timed loop, so the building is not measured.
const History &year()
{
    static const History h(kHistoryDays);
    return h;
}

// Four times as many days before the month window as in the year.
const History &longHistory()
{
    static const History h = [] {
        ReportWindow w = *ReportWindow::make(ReportPeriod::month, now(), now(), calendar());
        Date today = *calendar().startOfDay(now());
        Date first = *calendar().addingDays(1 - kHistoryDays, today);
        // With the month starting on 1 December this is 334 days, leaving 31 inside, so the long
        // history has 4 * 334 + 31 = 1,367 days. Rounding absorbs the hour by which a clock change
        // could make the quotient uneven.
        double daysBefore = std::round((w.period.start - first) / 86400.0);
        double daysInside = kHistoryDays - daysBefore;
        // The generator starts at the oldest day, so the days inside the window have the same
        // shape as those of year() but not the same entries.
        return History(static_cast<int>(4 * daysBefore + daysInside));
    }();
    return h;
}

void analytics(benchmark::State &state,
               ReportPeriod period,
               const std::vector<ActivityInterval> &activity,
               const std::vector<FocusSession> &sessions,
               const std::vector<TrackingRule> &rules)
{
    ReportWindow window = *ReportWindow::make(period, now(), now(), calendar());
    for (auto _ : state) {
        // The window is made once, outside the loop. Destroying the report at the end of each pass
        // is part of the measured time.
        AnalyticsReport report =
            AnalyticsAggregator::report(activity, sessions, rules, window, calendar());
        benchmark::DoNotOptimize(report);
    }
    state.counters["intervals"] = static_cast<double>(activity.size());
}

void analytics(benchmark::State &state, ReportPeriod period, const History &history)
{
    analytics(state, period, history.activity(), history.sessions(), history.rules());
}

void Day(benchmark::State &state)
{
    analytics(state, ReportPeriod::day, year());
}
void Week(benchmark::State &state)
{
    analytics(state, ReportPeriod::week, year());
}
void Month(benchmark::State &state)
{
    analytics(state, ReportPeriod::month, year());
}
void MonthWithFourTimesTheHistoryBefore(benchmark::State &state)
{
    analytics(state, ReportPeriod::month, longHistory());
}

// The month from only what reaches into its two spans, as the application loads it: the work
// that depends on the window alone.
void MonthFromItsOwnHistory(benchmark::State &state)
{
    ReportWindow w = *ReportWindow::make(ReportPeriod::month, now(), now(), calendar());
    DateInterval bounds(w.previous.start, w.current.end);
    std::vector<ActivityInterval> activity;
    // Clipping only tests for overlap here; the whole interval is copied, so one that crosses a
    // bound keeps its full length. Some 24,000 of the year's 146,000 intervals remain.
    for (const ActivityInterval &a : year().activity())
        if (a.span.clipped(bounds))
            activity.push_back(a);
    std::vector<FocusSession> sessions;
    // A session without an end is taken to reach the end of the bounds, so it is kept if it
    // started before then.
    for (const FocusSession &f : year().sessions())
        if (f.startedAt < bounds.end && f.endedAt.value_or(bounds.end) >= bounds.start)
            sessions.push_back(f);
    analytics(state, ReportPeriod::month, activity, sessions, year().rules());
}

// The least any computation over intervals in no particular order pays: one look at the dates
// of every interval given (1 = the year, 4 = four times the history before the month).
void ReadEachIntervalOnce(benchmark::State &state)
{
    const History &h = state.range(0) == 4 ? longHistory() : year();
    for (auto _ : state) {
        std::size_t inside = 0;
        for (const ActivityInterval &a : h.activity())
            inside += a.span.end > 8.2e8 && a.span.start < 8.3e8;
        benchmark::DoNotOptimize(inside);
    }
    state.counters["intervals"] = static_cast<double>(h.activity().size());
}

} // namespace

// Each benchmark is repeated 15 times and only the aggregates, such as mean, median and deviation,
// are printed.
BENCHMARK(Day)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(Week)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(Month)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(MonthWithFourTimesTheHistoryBefore)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

BENCHMARK(MonthFromItsOwnHistory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
// The argument selects the history, so the two results can be set beside Month and
// MonthWithFourTimesTheHistoryBefore.
BENCHMARK(ReadEachIntervalOnce)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
