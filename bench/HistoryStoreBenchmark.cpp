// The history store at one and at four years of history: opening it, the first queries for a
// month with its prior period, the same for the history's first month together with today, as
// the application reads them, the whole path of a report (open, read, build the month's
// analytics) and the 15-second checkpoint's tail, with what a steady checkpoint writes. The
// four-year store differs from the year's only in the three years before; the latest month's
// windows are the same.
// The store files are made in $OMBREL_BENCH_DIR when set, else in the temporary folder; it should
// be an ordinary disk, since the checkpoint's cost is mostly the synchronous commit.

#include "AnalyticsAggregator.h"
#include "Calendar.h"
#include "ReportWindow.h"
#include "SpanSweep.h"
#include "SyntheticYear.h"
#include "TemporaryFolder.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

using namespace ombrel;

namespace {

namespace fs = std::filesystem;

constexpr double kHour = 3600;
constexpr int kYearDays = 365;
constexpr int kIntervalsPerDay = 400; // 146,000 a year
constexpr int kFocusPerDay = 12;      // and as many breaks: 8,760 sessions a year

std::mt19937_64 g_random(20260101);
fs::path g_folder;

const Calendar &calendar()
{
    static const Calendar c("Europe/Madrid", 2);
    return c;
}

// Late on the last day of a month, so that the month is nearly whole and compares with all of
// the month before.
Date now()
{
    return 820427400.0; // 2026-12-31 17:30 in Madrid
}

const ReportWindow &monthWindow()
{
    static const ReportWindow w =
        *ReportWindow::make(ReportPeriod::month, now(), now(), calendar());
    return w;
}

// The one window that covers the month and its prior period, as a report reads the activity.
DateInterval reportSpan()
{
    return DateInterval(monthWindow().previous.start, monthWindow().current.end);
}

std::vector<DateInterval> reportWindows()
{
    return {monthWindow().previous, monthWindow().current};
}

// The report of the history's first month (the middle of its first calendar month), or of the
// latest one, as the application shows it: with today.
struct ShownMonth
{
    ReportWindow window;
    // Today and the month with its prior period, joined where they meet.
    std::vector<DateInterval> windows;
};

ShownMonth shownMonth(int years, bool first)
{
    const Date today = *calendar().startOfDay(now());
    const Date firstDay = *calendar().addingDays(1 - years * kYearDays, today);
    const Date date = first ? *calendar().addingDays(15, firstDay) : now();
    ShownMonth shown{*ReportWindow::make(ReportPeriod::month, date, now(), calendar()), {}};
    std::vector<TimeSpan> spans{TimeSpan(today, *calendar().addingDays(1, today)),
                                TimeSpan(shown.window.current.start, shown.window.current.end),
                                TimeSpan(shown.window.previous.start, shown.window.previous.end)};
    for (const TimeSpan &span : sweep::unionOf(std::move(spans)))
        shown.windows.push_back(span.interval());
    return shown;
}

// The heap in use, to see what the results of a read hold.
std::size_t heapBytes()
{
    return mallinfo2().uordblks;
}

// What this process has handed to write() so far: the database and its log, during a
// checkpoint.
double bytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return 0;
}

double uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(g_random);
}

ActivityIdentity randomIdentity()
{
    const auto &apps = kSyntheticApplications;
    const char *bundle =
        apps[std::uniform_int_distribution<std::size_t>(0, apps.size() - 1)(g_random)];
    ActivityIdentity identity{
        bundle, std::string(bundle).substr(std::string(bundle).rfind('.') + 1), std::nullopt};
    if (identity.bundleID == "org.mozilla.firefox" || identity.bundleID == "org.chromium.Chromium")
        identity.domain = "site" +
                          std::to_string(std::uniform_int_distribution<int>(0, 199)(g_random)) +
                          ".example.org";
    return identity;
}

const std::vector<FocusProfile> &profiles()
{
    static const std::vector<FocusProfile> p{
        {Uuid::random(), "Deep work", TimerConfiguration(1500, 300, 900)},
        {Uuid::random(), "Writing", TimerConfiguration(2700, 600, 1200)},
        {Uuid::random(), "Study", TimerConfiguration()}};
    return p;
}

const std::vector<TrackingRule> &rules()
{
    static const std::vector<TrackingRule> r{
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::app,
                     "org.gnome.texteditor",
                     ActivityCategory::work,
                     false),
        TrackingRule(
            Uuid::random(), TrackingRule::Kind::app, "code", ActivityCategory::work, false),
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::app,
                     "thunderbird",
                     ActivityCategory::communication,
                     false),
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::app,
                     "slack",
                     ActivityCategory::communication,
                     true),
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::domain,
                     "site1.example.org",
                     ActivityCategory::learning,
                     false),
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::domain,
                     "site2.example.org",
                     ActivityCategory::entertainment,
                     false),
    };
    return r;
}

FocusSession focusSession(Date start, std::optional<Date> end)
{
    std::vector<TimeSpan> segments;
    if (end)
        segments.push_back(TimeSpan(start, *end));
    return FocusSession(Uuid::random(),
                        SessionKind::focus,
                        start,
                        1500,
                        segments,
                        end,
                        end.has_value(),
                        profiles()[g_random() % profiles().size()]);
}

TimerSnapshot snapshotWith(std::optional<FocusSession> running)
{
    TimerSnapshot snapshot;
    snapshot.session = std::move(running);
    snapshot.completedFocusCount = 3;
    snapshot.nextKind = SessionKind::shortBreak;
    return snapshot;
}

// One day's activity from 08:00 on, in short stretches with small gaps, and its focus sessions
// (some paused once) with a break after each; written as one checkpoint.
void writeDay(HistoryStore &store, Date dayStart)
{
    Date t = dayStart + 8 * kHour;
    std::vector<ActivityInterval> intervals;
    intervals.reserve(kIntervalsPerDay);
    for (int i = 0; i < kIntervalsPerDay; ++i) {
        Date end = t + uniform(5, 140);
        intervals.push_back({Uuid::random(), randomIdentity(), TimeSpan(t, end)});
        t = end + (uniform(0, 1) < 0.2 ? uniform(1, 120) : 0.0);
    }
    std::vector<FocusSession> sessions;
    Date s = dayStart + 8.5 * kHour;
    for (int i = 0; i < kFocusPerDay; ++i) {
        FocusSession focus = focusSession(s, s + 1500);
        if (g_random() % 3 == 0) {
            Date pause = s + uniform(300, 1200);
            double away = uniform(60, 600);
            focus.segments = {TimeSpan(s, pause), TimeSpan(pause + away, s + 1500 + away)};
            focus.endedAt = s + 1500 + away;
        }
        Date end = *focus.endedAt;
        sessions.push_back(focus);
        sessions.emplace_back(Uuid::random(),
                              SessionKind::shortBreak,
                              end,
                              300,
                              std::vector<TimeSpan>{TimeSpan(end, end + 300)},
                              end + 300,
                              true);
        s = end + 300 + uniform(0, 900);
    }
    store.checkpoint(intervals, {}, snapshotWith(std::nullopt), sessions);
}

// A store of `days` calendar days, ending with the day of now().
fs::path makeStore(const char *name, int days)
{
    const fs::path file = g_folder / name;
    HistoryStore store = platform::openHistoryFile(file);
    Date today = *calendar().startOfDay(now());
    Date first = *calendar().addingDays(1 - days, today);
    for (int d = 0; d < days; ++d) {
        writeDay(store, *calendar().addingDays(d, first));
        if (d % 30 == 29)
            store.foldLog();
    }
    return file;
}

std::uintmax_t fileBytes(const fs::path &file)
{
    std::error_code error;
    std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

fs::path g_yearFile;
fs::path g_fourYearsFile;

const fs::path &storeFile(const benchmark::State &state)
{
    return state.range(0) == 4 ? g_fourYearsFile : g_yearFile;
}

// The 99th percentile (nearest rank) and the maximum of the repetitions.
double percentile99(const std::vector<double> &values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::size_t rank = (99 * sorted.size() + 99) / 100;
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

// Opening: the cheap checks only, so a year costs what four do.
void BM_Open(benchmark::State &state)
{
    for (auto _ : state) {
        HistoryStore store = platform::openHistoryFile(storeFile(state));
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(BM_Open)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The first session query for the month after opening, when nothing is decoded yet.
void BM_FirstSessionsOfMonth(benchmark::State &state)
{
    const std::vector<DateInterval> windows{monthWindow().current};
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<HistoryStore> store(platform::openHistoryFile(storeFile(state)));
        state.ResumeTiming();
        std::vector<FocusSession> result = store->sessions(windows);
        count = result.size();
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["sessions"] = static_cast<double>(count);
}
BENCHMARK(BM_FirstSessionsOfMonth)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The activity of the month and its prior period, read on a store opened just before.
void BM_IntervalsOfMonthAndPriorPeriod(benchmark::State &state)
{
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<HistoryStore> store(platform::openHistoryFile(storeFile(state)));
        state.ResumeTiming();
        std::vector<ActivityInterval> result = store->intervals(reportSpan(), false);
        count = result.size();
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["intervals"] = static_cast<double>(count);
}
BENCHMARK(BM_IntervalsOfMonthAndPriorPeriod)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The same on a store that has been open for a while, as the history views ask again after
// every checkpoint.
void BM_IntervalsOfMonthAndPriorPeriodAgain(benchmark::State &state)
{
    HistoryStore store = platform::openHistoryFile(storeFile(state));
    benchmark::DoNotOptimize(store.intervals(reportSpan(), false));
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<ActivityInterval> result = store.intervals(reportSpan(), false);
        count = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["intervals"] = static_cast<double>(count);
}
BENCHMARK(BM_IntervalsOfMonthAndPriorPeriodAgain)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(4)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// What the application does for the month's report in a process that has just started: open
// the store, read the activity and the sessions of the month and its prior period, and build
// the analytics.
void BM_MonthReportFromOpening(benchmark::State &state)
{
    std::size_t intervals = 0;
    for (auto _ : state) {
        HistoryStore store = platform::openHistoryFile(storeFile(state));
        std::vector<ActivityInterval> activity = store.intervals(reportSpan(), false);
        std::vector<FocusSession> sessions = store.sessions(reportWindows());
        AnalyticsReport report =
            AnalyticsAggregator::report(activity, sessions, rules(), monthWindow(), calendar());
        intervals = activity.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["intervals"] = static_cast<double>(intervals);
}
BENCHMARK(BM_MonthReportFromOpening)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The activity and the sessions of a month shown with today, read per window on a store opened
// just before: the latest month (0) or the history's first (1).
void BM_ShownMonthWithToday(benchmark::State &state)
{
    const ShownMonth shown = shownMonth(static_cast<int>(state.range(0)), state.range(1) == 1);
    std::size_t intervals = 0;
    std::size_t sessions = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<HistoryStore> store(platform::openHistoryFile(storeFile(state)));
        const std::size_t before = heapBytes();
        state.ResumeTiming();
        std::vector<std::vector<ActivityInterval>> activity;
        for (const DateInterval &window : shown.windows)
            activity.push_back(store->intervals(window, false));
        std::vector<FocusSession> found = store->sessions(shown.windows);
        state.PauseTiming();
        held = static_cast<double>(heapBytes() - before) / (1024.0 * 1024.0);
        intervals = 0;
        for (const auto &read : activity)
            intervals += read.size();
        sessions = found.size();
        benchmark::DoNotOptimize(activity);
        benchmark::DoNotOptimize(found);
        activity.clear();
        found.clear();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["intervals"] = static_cast<double>(intervals);
    state.counters["sessions"] = static_cast<double>(sessions);
    state.counters["store_MiB"] = held;
}
BENCHMARK(BM_ShownMonthWithToday)
    ->ArgNames({"years", "first"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The whole path of the history's first month's report shown with today, from opening.
void BM_FirstMonthReportFromOpening(benchmark::State &state)
{
    const ShownMonth shown = shownMonth(static_cast<int>(state.range(0)), true);
    std::size_t intervals = 0;
    for (auto _ : state) {
        HistoryStore store = platform::openHistoryFile(storeFile(state));
        std::vector<ActivityInterval> activity;
        for (const DateInterval &window : shown.windows) {
            std::vector<ActivityInterval> read = store.intervals(window, false);
            activity.insert(activity.end(), read.begin(), read.end());
        }
        std::vector<FocusSession> sessions = store.sessions(shown.windows);
        AnalyticsReport report =
            AnalyticsAggregator::report(activity, sessions, rules(), shown.window, calendar());
        intervals = activity.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["intervals"] = static_cast<double>(intervals);
}
BENCHMARK(BM_FirstMonthReportFromOpening)
    ->ArgName("years")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The heartbeat's checkpoint on the year's store: a few finished intervals, the open ones, the
// snapshot with the running session and one finished session. Every repetition is one call; the
// log is never folded in meanwhile, as no checkpoint does that any more.
std::optional<HistoryStore> g_writer;
Date g_clock = now() + kHour;

void BM_Checkpoint(benchmark::State &state)
{
    if (!g_writer)
        g_writer.emplace(platform::openHistoryFile(g_yearFile));
    FocusSession running = focusSession(g_clock, std::nullopt);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ActivityInterval> finished;
        for (int i = 0; i < 3; ++i) {
            finished.push_back({Uuid::random(), randomIdentity(), TimeSpan(g_clock, g_clock + 5)});
            g_clock += 5;
        }
        std::vector<ActivityInterval> open{
            {Uuid::random(), randomIdentity(), TimeSpan(g_clock, g_clock + 4)},
            {Uuid::random(), randomIdentity(), TimeSpan(g_clock + 4, g_clock + 6)}};
        running.segments = {TimeSpan(running.startedAt, g_clock)};
        std::vector<FocusSession> done{focusSession(g_clock - 1800, g_clock - 300)};
        TimerSnapshot snapshot = snapshotWith(running);
        state.ResumeTiming();
        g_writer->checkpoint(finished, open, snapshot, done);
    }
}
BENCHMARK(BM_Checkpoint)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", percentile99)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The checkpoint while the same application stays in front and a session runs: nothing
// finished, the one open interval grown by 15 s, the snapshot with the running session. The
// counter is what it hands to the database and its log.
void BM_SteadyCheckpoint(benchmark::State &state)
{
    if (!g_writer)
        g_writer.emplace(platform::openHistoryFile(g_yearFile));
    g_clock += kHour;
    const Date since = g_clock;
    FocusSession running = focusSession(g_clock, std::nullopt);
    ActivityInterval front{Uuid::random(), randomIdentity(), TimeSpan(g_clock, g_clock)};
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_clock += 15;
        front.span = TimeSpan(since, g_clock);
        running.segments = {TimeSpan(running.startedAt, g_clock)};
        TimerSnapshot snapshot = snapshotWith(running);
        const double before = bytesWritten();
        state.ResumeTiming();
        g_writer->checkpoint({}, {front}, snapshot, {});
        state.PauseTiming();
        written = bytesWritten() - before;
        state.ResumeTiming();
    }
    state.counters["written_bytes"] = written;
}
BENCHMARK(BM_SteadyCheckpoint)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", percentile99)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const char *base = std::getenv("OMBREL_BENCH_DIR");
    const test::TemporaryFolder folder(base && *base ? fs::path(base)
                                                     : test::TemporaryFolder::defaultBase());
    g_folder = folder.path();
    g_yearFile = makeStore("year.store", kYearDays);
    g_fourYearsFile = makeStore("four-years.store", 4 * kYearDays);
    const double yearIntervals = kYearDays * kIntervalsPerDay;
    std::printf("year: %.0f activity records, %d sessions, %ju bytes; four years: %ju bytes; "
                "%.1f and %.1f bytes per activity record\n",
                yearIntervals,
                kYearDays * kFocusPerDay * 2,
                fileBytes(g_yearFile),
                fileBytes(g_fourYearsFile),
                static_cast<double>(fileBytes(g_yearFile)) / yearIntervals,
                static_cast<double>(fileBytes(g_fourYearsFile)) / (4 * yearIntervals));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_writer.reset();
    return 0;
}
