// The reports page over a store holding a synthetic year, in the month view: the refresh after
// the report changes (every part of the page redone) and the refresh of a heartbeat (only the
// date limit and the session history looked at). The model's own recomputation is not timed.
#include "AppModelHarness.h"
#include "Children.h"
#include "TemporaryFolder.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"
#include "views/ReportsView.h"

#include "SystemColorScheme.h"
#include "ViewObjects.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>

using namespace ombrel;
using namespace Qt::StringLiterals;

namespace {

// Fills a store file with generated days once per process, then times how long the reports page
// takes to refresh from it. Each benchmark builds a Page, which starts a model on that file and
// shows the view with its folding sections open. One benchmark switches months between refreshes
// and times by hand, to leave the model's work out; the other refreshes with nothing changed.
// Events are processed after each refresh, so that the work it queues is counted.
constexpr Date kNow = test::AppModelHarness::kStart;
constexpr double kDay = 86400.0;

// Holds the folder until the process ends, since each Page opens the file inside it.
std::optional<test::TemporaryFolder> g_folder;
std::filesystem::path g_file;

void makeYear()
{
    g_folder.emplace();
    g_file = g_folder->path() / "history.store";
    HistoryStore store = platform::openHistoryFile(g_file);
    // Seeds the applications, sites and lengths only; the identifiers come from Uuid::random() and
    // are not drawn from this generator.
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<int> pick(0, 29);
    std::uniform_real_distribution<double> length(30.0, 240.0);
    for (int day = 365; day >= 0; --day) {
        // The offsets add up to one hour before kNow's time of day. Counting from 365 down to 0
        // gives 366 days, oldest first.
        const Date start = kNow - 9 * 3600.0 - day * kDay + 8 * 3600.0;
        std::vector<ActivityInterval> intervals;
        Date t = start;
        for (int i = 0; i < 150; ++i) {
            const std::string app = "org.example.App" + std::to_string(pick(random));
            ActivityIdentity identity{app, app, std::nullopt};
            if (i % 3 == 0)
                identity.domain = "site" + std::to_string(pick(random)) + ".example.org";
            const Date end = t + length(random);
            intervals.push_back({Uuid::random(), identity, TimeSpan(t, end)});
            // Intervals follow one another without gaps; 150 of about 135 s cover some 5.6 hours,
            // so today's run past kNow.
            t = end;
        }
        std::vector<FocusSession> sessions;
        for (int s = 0; s < 4; ++s) {
            const Date begin = start + s * 3600.0;
            sessions.emplace_back(Uuid::random(),
                                  SessionKind::focus,
                                  begin,
                                  1500.0,
                                  std::vector<TimeSpan>{TimeSpan(begin, begin + 1500.0)},
                                  begin + 1500.0,
                                  true,
                                  std::nullopt);
        }
        store.checkpoint(intervals, {}, TimerSnapshot{}, sessions);
    }
}

struct Page
{
    // Declared before the view so that it is destroyed after it: the view is built on the model
    // that the harness owns.
    test::AppModelHarness h;
    std::unique_ptr<ReportsView> view;

    Page()
    {
        if (g_file.empty())
            makeYear();
        // The file has to be set before start(), so that the model starts on the generated
        // history.
        h.historyStores.file = g_file;
        AppModel &model = h.start();
        model.setReportPeriod(ReportPeriod::month);
        view = std::make_unique<ReportsView>(model);
        view->resize(1000, 900);
        view->show();
        test::child<DisclosureSection>(*view, u"dailyTotals"_s)->setExpanded(true);
        test::child<DisclosureSection>(*view, u"sessionHistory"_s)->setExpanded(true);
        // Lets the first layout and paint finish here, so they do not fall into the first measured
        // refresh.
        QCoreApplication::processEvents();
    }
};

void BM_ReportsPageNewMonth(benchmark::State &state)
{
    Page page;
    AppModel &model = *page.h.model;
    // The dates are 35 days apart, more than the longest month, so they never share one and each
    // pass shows a different month from the last.
    const std::array<Date, 2> dates{kNow - 40 * kDay, kNow - 75 * kDay};
    std::size_t i = 0;
    for (auto _ : state) {
        model.setReportDate(dates[i++ % dates.size()]); // the model's part, not timed
        const auto start = std::chrono::steady_clock::now();
        page.view->refresh();
        QCoreApplication::processEvents(); // the layout and the paint that follow
        const auto end = std::chrono::steady_clock::now();
        // With UseManualTime() this value alone is the iteration's time, which is how
        // setReportDate() stays out of the result.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["days"] = static_cast<double>(model.analytics()->days.size());
}
BENCHMARK(BM_ReportsPageNewMonth)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReportsPageHeartbeat(benchmark::State &state)
{
    Page page;
    for (auto _ : state) {
        page.view->refresh();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReportsPageHeartbeat)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform when constructed. It replaces
    // any value set by the caller, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AppearanceResolver appearance;
    const AppearanceResolver::Scope appearanceInstalled(appearance);
    QApplication app(argc, argv);
    const test::ViewObjects viewObjects;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
