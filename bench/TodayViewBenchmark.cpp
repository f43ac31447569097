// The one-second heartbeat with the Today page on screen: the model's tick, the page's refresh
// of its card, tiles and 100 interval rows, and the repaint that follows, against the same
// heartbeat with no page at all. The difference is what the page costs per second.

#include "AppModelHarness.h"
#include "IntervalRows.h"
#include "TemporaryFolder.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"
#include "views/TodayView.h"

#include "SystemColorScheme.h"
#include "ViewObjects.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

constexpr Date kNow = test::AppModelHarness::kStart;
constexpr int kIntervals = 150;

std::optional<test::TemporaryFolder> g_folder;

// A model over a store with 150 of today's intervals, tracking an application in front.
std::unique_ptr<test::AppModelHarness> startModel()
{
    if (!g_folder)
        g_folder.emplace();
    const auto file = g_folder->path() / "today.store";
    if (!std::filesystem::exists(file)) {
        std::vector<ActivityInterval> stored;
        for (int i = 0; i < kIntervals; ++i) {
            const std::string app = "App" + std::to_string(i % 9);
            const Date end = kNow - 600 - i * 150.0;
            stored.push_back({Uuid::random(),
                              ActivityIdentity{"org.example." + app, app, std::nullopt},
                              TimeSpan(end - 120, end)});
        }
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint(stored, {}, TimerSnapshot{}, {});
    }
    auto h = std::make_unique<test::AppModelHarness>();
    h->historyStores.file = file;
    h->setPreferences(
        R"({"onboardingCompleted":true,"trackingEnabled":true,"dailyFocusMinutes":60})");
    h->windows.front = platform::RunningApplication{
        QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 4242};
    h->start();
    return h;
}

void heartbeatWithoutPage(benchmark::State &state)
{
    auto h = startModel();
    for (auto _ : state)
        h->advance(1.0);
}
BENCHMARK(heartbeatWithoutPage)->Unit(benchmark::kMicrosecond);

void heartbeatWithTodayPage(benchmark::State &state)
{
    auto h = startModel();
    TodayView page(*h->model, h->views());
    page.resize(1000, 800);
    page.show();
    QCoreApplication::processEvents();
    const std::uint64_t before = page.rowChanges();
    for (auto _ : state) {
        h->advance(1.0);
        // The repaint the refresh asked for.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(test::intervalRows(page).size());
    state.counters["rowChangesPerTick"] = benchmark::Counter(
        static_cast<double>(page.rowChanges() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(heartbeatWithTodayPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    AppearanceResolver appearance;
    const AppearanceResolver::Scope appearanceInstalled(appearance);
    QApplication application(argc, argv);
    const test::ViewObjects viewObjects;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
