// The history store holding a synthetic year of activity: the cost of the 15-second checkpoint,
// of the month queries behind the history views, and the file's size per activity record.
// The store file is made in $OMBREL_BENCH_DIR when set, else in the temporary folder; it should be
// an ordinary disk, since the checkpoint's cost is mostly the synchronous commit.

#include "TemporaryFolder.h"
#include "store/HistoryStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

namespace fs = std::filesystem;

// 2026-01-01 00:00:00 UTC.
constexpr Date kYearStart = 788918400.0;
constexpr double kDay = 86400.0;
constexpr int kDays = 365;
constexpr int kIntervalsPerDay = 400; // 146,000 a year
constexpr int kSessionsPerDay = 11;   // about 4,000 a year

std::mt19937_64 g_random(20260101);
std::optional<HistoryStore> g_store;
fs::path g_folder;
Date g_clock = kYearStart + kDays * kDay; // checkpoints made by the benchmark go after the year

double uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(g_random);
}

ActivityIdentity randomIdentity()
{
    static const std::array<const char *, 12> apps{"org.gnome.TextEditor",
                                                   "org.mozilla.firefox",
                                                   "org.chromium.Chromium",
                                                   "org.gnome.Terminal",
                                                   "org.kde.kate",
                                                   "thunderbird",
                                                   "org.gnome.Nautilus",
                                                   "code",
                                                   "libreoffice-writer",
                                                   "org.gnome.Calendar",
                                                   "slack",
                                                   "org.inkscape.Inkscape"};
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

FocusProfile profile()
{
    return FocusProfile{Uuid::random(), "Deep work", TimerConfiguration(1500, 300, 900)};
}

FocusSession focusSession(Date start, std::optional<Date> end)
{
    std::vector<TimeSpan> segments;
    if (end)
        segments.push_back(TimeSpan(start, *end));
    return FocusSession(
        Uuid::random(), SessionKind::focus, start, 1500, segments, end, end.has_value(), profile());
}

TimerSnapshot snapshotWith(std::optional<FocusSession> running)
{
    TimerSnapshot snapshot;
    snapshot.session = std::move(running);
    snapshot.completedFocusCount = 3;
    snapshot.nextKind = SessionKind::shortBreak;
    return snapshot;
}

// One day's activity from 08:00 on, in short stretches with small gaps, and its sessions; written
// as one checkpoint.
void writeDay(HistoryStore &store, int day, bool withSessions)
{
    Date t = kYearStart + day * kDay + 8 * 3600.0;
    std::vector<ActivityInterval> intervals;
    intervals.reserve(kIntervalsPerDay);
    for (int i = 0; i < kIntervalsPerDay; ++i) {
        Date end = t + uniform(5, 140);
        intervals.push_back({Uuid::random(), randomIdentity(), TimeSpan(t, end)});
        t = end + (uniform(0, 1) < 0.2 ? uniform(1, 120) : 0.0);
    }
    std::vector<FocusSession> sessions;
    Date s = kYearStart + day * kDay + 8 * 3600.0;
    for (int i = 0; withSessions && i < kSessionsPerDay; ++i) {
        sessions.push_back(focusSession(s, s + 1500));
        s += 1500 + 300 + uniform(0, 600);
    }
    store.checkpoint(intervals, {}, snapshotWith(std::nullopt), sessions);
}

std::uintmax_t storeBytes(const fs::path &file)
{
    std::uintmax_t total = 0;
    for (const char *suffix : {"", "-wal"}) {
        std::error_code error;
        std::uintmax_t size = fs::file_size(file.string() + suffix, error);
        if (!error)
            total += size;
    }
    return total;
}

DateInterval month(int index)
{
    // Months of 30.4 days are enough for a query of a month's size.
    return DateInterval(kYearStart + index * 30.4 * kDay, kYearStart + (index + 1) * 30.4 * kDay);
}

// The heartbeat's checkpoint: a few finished intervals, the open ones, the snapshot with the
// running session and one finished session.
void BM_Checkpoint(benchmark::State &state)
{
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
        g_store->checkpoint(finished, open, snapshot, done);
    }
}
BENCHMARK(BM_Checkpoint)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_IntervalsOfMonth(benchmark::State &state)
{
    DateInterval window = month(static_cast<int>(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<ActivityInterval> result = g_store->intervals(window, false);
        count = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["records"] = static_cast<double>(count);
}
BENCHMARK(BM_IntervalsOfMonth)
    ->Arg(5)
    ->Arg(11)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_SessionsOfMonth(benchmark::State &state)
{
    std::vector<DateInterval> windows{month(static_cast<int>(state.range(0)))};
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<FocusSession> result = g_store->sessions(windows);
        count = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["sessions"] = static_cast<double>(count);
}
BENCHMARK(BM_SessionsOfMonth)
    ->Arg(5)
    ->Arg(11)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The first session query after opening decodes every payload it reads.
void BM_SessionsOfMonthFirstQuery(benchmark::State &state)
{
    std::vector<DateInterval> windows{month(static_cast<int>(state.range(0)))};
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<HistoryStore> store(HistoryStore::openFile(g_folder / "history.store"));
        state.ResumeTiming();
        std::vector<FocusSession> result = store->sessions(windows);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SessionsOfMonthFirstQuery)
    ->Arg(5)
    ->Arg(11)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Opening checks the whole file before using it; this is what that costs for a year.
void BM_Open(benchmark::State &state)
{
    for (auto _ : state) {
        HistoryStore store = HistoryStore::openFile(g_folder / "history.store");
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(BM_Open)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const char *base = std::getenv("OMBREL_BENCH_DIR");
    const test::TemporaryFolder folder(base && *base ? fs::path(base)
                                                     : test::TemporaryFolder::defaultBase());
    g_folder = folder.path();
    const fs::path file = g_folder / "history.store";
    const fs::path activityOnly = g_folder / "activity.store";
    {
        HistoryStore store = HistoryStore::openFile(file);
        HistoryStore other = HistoryStore::openFile(activityOnly);
        for (int day = 0; day < kDays; ++day) {
            writeDay(store, day, true);
            writeDay(other, day, false);
        }
    }
    // Closing a store folds its log into the file, so these are the sizes of the history alone.
    const double records = double(kDays) * kIntervalsPerDay;
    const std::uintmax_t bytes = storeBytes(file);
    const std::uintmax_t activityBytes = storeBytes(activityOnly);
    std::printf("year: %d activity records, %d sessions: %ju bytes, %.1f bytes per activity "
                "record with the sessions, %.1f without them\n",
                kDays * kIntervalsPerDay,
                kDays * kSessionsPerDay,
                bytes,
                double(bytes) / records,
                double(activityBytes) / records);

    g_store.emplace(HistoryStore::openFile(file));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_store.reset();
    return 0;
}
