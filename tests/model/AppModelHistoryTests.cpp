#include "AppModelHarness.h"
#include "StoreFile.h"
#include "TemporaryFolder.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ombrel {
namespace {

using test::AppModelHarness;

constexpr Date kNow = AppModelHarness::kStart; // Monday 09:00 UTC; weeks start on Monday
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;

ActivityInterval interval(const char *bundle, Date start, Date end)
{
    return ActivityInterval{
        Uuid::random(), ActivityIdentity{bundle, bundle, std::nullopt}, TimeSpan(start, end)};
}

FocusSession finishedFocus(Date start, double seconds)
{
    return FocusSession(Uuid::random(),
                        SessionKind::focus,
                        start,
                        seconds,
                        {TimeSpan(start, start + seconds)},
                        start + seconds,
                        true,
                        std::nullopt);
}

// A store file with activity across the last weeks, and the model started on it.
class AppModelHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = folder.path() / "history.store";
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint(
            {
                interval("today", kNow - 2 * kHour, kNow - kHour),
                interval("lastMonday", kNow - 7 * kDay - 3 * kHour, kNow - 7 * kDay - 2 * kHour),
                // Left running from last Monday 08:00 to this Monday 00:30.
                interval("longRunning", kNow - 7 * kDay - kHour, kNow - 8.5 * kHour),
                interval("lastThursday", kNow - 4 * kDay, kNow - 4 * kDay + kHour),
                interval("february", kNow - 25 * kDay, kNow - 25 * kDay + kHour),
            },
            {},
            TimerSnapshot{},
            {finishedFocus(kNow - 3 * kHour, 1500), finishedFocus(kNow - 21 * kDay, 1500)});
        h.historyStores.file = file;
        h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
    }

    [[nodiscard]] std::vector<std::string> loadedBundles() const
    {
        std::vector<std::string> bundles;
        for (const auto &i : h.model->activity())
            bundles.push_back(i.identity->bundleID);
        return bundles;
    }

    test::TemporaryFolder folder;
    std::filesystem::path file;
    AppModelHarness h;
};

TEST_F(AppModelHistory, LoadsTodayAndTheCurrentAndPreviousWeekOnce)
{
    AppModel &model = h.start();
    // Today lies inside the current week; the previous week is read as far into it as this
    // one has gone (Monday until 09:00), so last Thursday is not read. The interval left
    // running across both spans comes back from each and is listed once.
    EXPECT_EQ(loadedBundles(), (std::vector<std::string>{"lastMonday", "longRunning", "today"}));
    ASSERT_EQ(model.sessions().size(), 1u);
    EXPECT_EQ(model.sessions().front().startedAt, kNow - 3 * kHour);
    ASSERT_TRUE(model.analytics());
}

TEST_F(AppModelHistory, EveryReportDateAssignmentReloads)
{
    AppModel &model = h.start();
    model.setReportPeriod(ReportPeriod::month);
    // March so far, and as much of February: nothing of February is that early.
    EXPECT_EQ(loadedBundles(), (std::vector<std::string>{"longRunning", "today"}));

    model.setReportDate(kNow - 21 * kDay); // February, whole, with January; and today
    EXPECT_EQ(loadedBundles(),
              (std::vector<std::string>{
                  "february", "lastMonday", "longRunning", "lastThursday", "today"}));
    ASSERT_TRUE(model.analytics());
    EXPECT_EQ(model.analytics()->days.size(), 28u) << "one point per day of February";

    // The same value again still reloads: a view asks for fresh data that way.
    HistoryStore(platform::openHistoryFile(file))
        .checkpoint({interval("added", kNow - 22 * kDay, kNow - 22 * kDay + 60)}, {}, {}, {});
    model.setReportDate(model.reportDate());
    EXPECT_NE(std::find(loadedBundles().begin(), loadedBundles().end(), "added"),
              loadedBundles().end());
}

TEST_F(AppModelHistory, AFailedReadKeepsBothListsAndStopsTracking)
{
    AppModel &model = h.start();
    const auto activity = model.activity();
    const auto sessions = model.sessions();
    test::execOnFile(file, "UPDATE session_record SET payload = CAST('{' AS BLOB);");
    model.setReportPeriod(ReportPeriod::day);
    EXPECT_TRUE(model.collectionFailed());
    EXPECT_EQ(model.activity(), activity);
    EXPECT_EQ(model.sessions(), sessions);
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking stopped — storage error"));

    // With nothing readable, a new choice still gets its own report from what is in memory.
    // The failed reload itself included.
    const auto periodLength = [&] {
        return model.analytics()->window.period.end - model.analytics()->window.period.start;
    };
    ASSERT_TRUE(model.analytics());
    EXPECT_EQ(periodLength(), kDay) << "the day's report, not the week's";
    model.setReportPeriod(ReportPeriod::month);
    ASSERT_TRUE(model.analytics());
    EXPECT_EQ(periodLength(), 31 * kDay);
    EXPECT_EQ(model.analytics()->days.size(), 2u) << "March 1 and 2";
    EXPECT_EQ(model.activity(), activity);
}

TEST_F(AppModelHistory, TodayAndTheDeviceMetricsCountWhatIsNotStoredYet)
{
    h.windows.front = platform::RunningApplication{
        QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"), 7};
    AppModel &model = h.start();
    model.startFocus();
    h.advance(10.0); // before the first checkpoint: all of it is only in memory

    ASSERT_FALSE(model.diagnostics().unsavedActivity().empty());
    const MetricsReport today = model.dayTotals();
    // The stored hour today, the half hour of the long interval after midnight, and the ten
    // unsaved seconds.
    EXPECT_DOUBLE_EQ(today.screenSeconds, kHour + kHour / 2 + 10.0);

    const DateInterval range(kNow - kDay, kNow + kHour);
    const DeviceMetrics metrics = model.deviceMetrics(range);
    // The long interval from the range's start, today's hour and the unsaved seconds.
    EXPECT_DOUBLE_EQ(metrics.activeSeconds(), 15.5 * kHour + kHour + 10.0);
    EXPECT_DOUBLE_EQ(metrics.focusSeconds(), 1500.0 + 10.0); // stored + running

    // The running session is listed once, last, as its live value.
    h.advance(10.0); // a checkpoint stored a copy of it
    const auto visible = model.visibleSessions();
    ASSERT_EQ(visible.size(), 2u);
    ASSERT_TRUE(model.timer().session());
    EXPECT_EQ(visible.back().id, model.timer().session()->id);
    EXPECT_DOUBLE_EQ(visible.back().elapsed(), 20.0);
    EXPECT_EQ(std::count_if(model.sessions().begin(),
                            model.sessions().end(),
                            [&](const FocusSession &s) { return s.id == visible.back().id; }),
              1);
}

TEST(AppModelDeviceMetrics, RefusedWithoutWorkingHistory)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        std::optional<std::string> storeFailure;
    };
    const Case cases[] = {
        {"preview", {QStringLiteral("--preview")}, std::nullopt},
        {"no store", {}, "locked"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.historyStores.failure = c.storeFailure;
        AppModel &model = h.start(false, c.arguments);
        const bool failedBefore = model.collectionFailed();
        try {
            (void)model.deviceMetrics(DateInterval(kNow - kDay, kNow));
            ADD_FAILURE() << "no error";
        } catch (const StorageUnavailableError &error) {
            EXPECT_STREQ(error.what(), "The file couldn't be opened.");
        }
        EXPECT_EQ(model.collectionFailed(), failedBefore);
    }
}

TEST(AppModelTimerTexts, RemainingTimeRoundsUp)
{
    struct Case
    {
        double planned;
        double ran;
        const char *text;
    };
    const Case cases[] = {
        {60.0, 60.0, "00:00"},
        {60.0, 59.8, "00:01"},
        {120.0, 58.8, "01:02"},
        {3600.0, 0.0, "60:00"},
        {5400.0, 0.0, "90:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AppModelHarness h;
        AppModel &model = h.start();
        ASSERT_TRUE(model.updatePreferences([&](Preferences &p) { p.timer.focus = c.planned; }));
        EXPECT_EQ(model.windowTitle(), QStringLiteral("Tarvel Focus"));
        EXPECT_EQ(model.menuBarTitle(), QStringLiteral("Focus"));
        model.startFocus();
        h.jump(c.ran);
        EXPECT_EQ(model.remainingText(), QString::fromUtf8(c.text));
        EXPECT_EQ(model.windowTitle(), QString::fromUtf8(c.text));
    }
}

} // namespace
} // namespace ombrel

namespace ombrel {
namespace {

// Continuous activity split by a checkpoint (the older part stored, the rest still in memory)
// shows as one interval, also when the clock was set back below what is stored.
TEST(AppModelVisibleActivity, StoredAndUnsavedPartsJoinAgain)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
    h.windows.front = platform::RunningApplication{
        QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"), 7};
    AppModel &model = h.start();
    h.advance(400.0);
    ASSERT_FALSE(model.activity().empty());
    ASSERT_FALSE(model.diagnostics().unsavedActivity().empty());
    auto visible = model.visibleActivity();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible.front().span, TimeSpan(kNow, kNow + 400.0));
    // The report counts both parts once, and leaves the stored part as it was.
    model.refreshAnalytics();
    ASSERT_TRUE(model.analytics());
    EXPECT_DOUBLE_EQ(model.analytics()->current.screenSeconds, 400.0);
    EXPECT_EQ(model.visibleActivity(), visible);

    // What comes after a clock set back starts before what is stored; the second in which the
    // clock jumped is not counted.
    h.clock.value -= 3600.0;
    h.advance(5.0);
    visible = model.visibleActivity();
    model.refreshAnalytics();
    // The week so far now ends before the stored part, which the clock has not reached again.
    EXPECT_DOUBLE_EQ(model.analytics()->current.screenSeconds, 4.0);
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible.front().span, TimeSpan(kNow - 3600.0 + 401.0, kNow - 3600.0 + 405.0));
    EXPECT_EQ(visible.back().span, TimeSpan(kNow, kNow + 400.0));
}

} // namespace
} // namespace ombrel
