// AppModel on the fakes of its ports over a store file holding a synthetic year: the start-up
// (settings, store, recovery, the default week's history with today, the first analytics), a
// change of the report date to another month (also to the first months of four years of
// history), and the heartbeat with and without a checkpoint.
// The store file is made in $OMBREL_BENCH_DIR when set, else in the temporary folder.

#include "AppModelHarness.h"
#include "SyntheticYear.h"
#include "TemporaryFolder.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

namespace fs = std::filesystem;

constexpr Date kNow = test::AppModelHarness::kStart;
constexpr double kDay = 86400.0;

std::optional<test::TemporaryFolder> g_folder;
fs::path g_file;
fs::path g_fourYearsFile;

const std::string kPreferences = R"({"onboardingCompleted":true,"trackingEnabled":true})";

// The year before kNow: each day, working hours filled with short intervals of a dozen
// applications, and focus sessions among them.
void makeYear()
{
    const char *base = std::getenv("OMBREL_BENCH_DIR");
    g_folder.emplace(base ? fs::path(base) : fs::temp_directory_path());
    g_file = g_folder->path() / "history.store";
    HistoryStore store = platform::openHistoryFile(g_file);
    // Each day from 08:00.
    writeSyntheticYear(store, kNow - 3600.0, true);
}

// Four such years before kNow, each written like the one above.
void makeFourYears()
{
    if (g_file.empty())
        makeYear();
    g_fourYearsFile = g_folder->path() / "four-years.store";
    HistoryStore store = platform::openHistoryFile(g_fourYearsFile);
    for (int year = 3; year >= 0; --year)
        writeSyntheticYear(store, kNow - 3600.0 - year * 365 * kDay, true);
}

// A harness whose model runs on the year's file (or the four years') and tracks a front
// application.
std::unique_ptr<test::AppModelHarness> harness(bool fourYears = false)
{
    if (g_file.empty())
        makeYear();
    if (fourYears && g_fourYearsFile.empty())
        makeFourYears();
    auto h = std::make_unique<test::AppModelHarness>();
    h->historyStores.file = fourYears ? g_fourYearsFile : g_file;
    // Weeks from Tuesday: on this Monday the week window then holds six days of this week and
    // six of the last, not the few hours a week from Monday would have.
    h->calendar.value = Calendar::utc(3);
    h->defaults.put(test::FakeDefaultsStore::kDomain, std::string(Preferences::kKey), kPreferences);
    h->windows.front =
        platform::RunningApplication{QStringLiteral("code"), QStringLiteral("Code"), 1};
    return h;
}

void BM_AppModelStartup(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto h = harness();
        state.ResumeTiming();
        h->model = std::make_unique<AppModel>(h->ports(), false, QStringList());
        h->model->start();
        benchmark::DoNotOptimize(h->model->analytics());
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppModelStartup)->Unit(benchmark::kMillisecond);

void BM_AppModelReportDateOtherMonth(benchmark::State &state)
{
    auto h = harness();
    AppModel &model = h->start();
    model.setReportPeriod(ReportPeriod::month);
    const std::array<Date, 2> dates{kNow - 40 * kDay, kNow - 75 * kDay};
    std::size_t i = 0;
    for (auto _ : state) {
        model.setReportDate(dates[i++ % dates.size()]);
        benchmark::DoNotOptimize(model.analytics());
    }
    state.counters["activity"] = static_cast<double>(model.activity().size());
}
BENCHMARK(BM_AppModelReportDateOtherMonth)->Unit(benchmark::kMillisecond);

// The report date moved between the first two months of four years of history: each reload
// reads today and an old month with its prior period.
void BM_AppModelReportDateFirstMonths(benchmark::State &state)
{
    auto h = harness(true);
    AppModel &model = h->start();
    model.setReportPeriod(ReportPeriod::month);
    const Date first = kNow - 3600.0 - 4 * 365 * kDay;
    const std::array<Date, 2> dates{first + 10 * kDay, first + 45 * kDay};
    std::size_t i = 0;
    for (auto _ : state) {
        model.setReportDate(dates[i++ % dates.size()]);
        benchmark::DoNotOptimize(model.analytics());
    }
    // What the second month's report holds: today, the month and its prior period.
    model.setReportDate(dates[1]);
    state.counters["activity"] = static_cast<double>(model.activity().size());
    state.counters["sessions"] = static_cast<double>(model.sessions().size());
}
BENCHMARK(BM_AppModelReportDateFirstMonths)->Unit(benchmark::kMillisecond);

// Ticks a millisecond apart, so that in the ten thousand of them no checkpoint falls due; what a
// tick does besides does not depend on the step.
void BM_AppModelTick(benchmark::State &state)
{
    auto h = harness();
    AppModel &model = h->start();
    model.startFocus();
    model.checkpoint(false);
    const Date checkpointed = model.diagnostics().lastCheckpoint();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        h->jump(0.001);
        const auto start = std::chrono::steady_clock::now();
        model.tick();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    if (model.diagnostics().lastCheckpoint() != checkpointed)
        state.SkipWithError("a checkpoint fell due");
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_AppModelTick)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Every tick writes a checkpoint (and reloads the history it shows).
void BM_AppModelTickWithCheckpoint(benchmark::State &state)
{
    auto h = harness();
    AppModel &model = h->start();
    model.startFocus();
    std::vector<double> micros;
    for (auto _ : state) {
        h->jump(AppModel::kCheckpointInterval);
        const auto start = std::chrono::steady_clock::now();
        model.tick();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_AppModelTickWithCheckpoint)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
