/*
 * Exercises the model where it meets the outside: CSV export, deleting history, retrying after a
 * storage failure, termination, notifications and the login item. Most storage tests run the model
 * on a history file in a temporary folder, then open the same file through a second HistoryStore,
 * so they check what reached the disk and not just what the model holds. Failures are injected
 * through the harness or by refusing writes to the file. The harness clock moves only when a test
 * moves it, which makes times and file names predictable.
 */
#include "AppModelHarness.h"
#include "FileContents.h"
#include "StartTracking.h"
#include "StoreFile.h"
#include "TemporaryFolder.h"

#include "CSVExporter.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/TerminationSignals.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>

namespace ombrel {
namespace {

using test::AppModelHarness;

constexpr Date kStart = AppModelHarness::kStart; // 2026-03-02T09:00:00Z
constexpr Date kDay = 86400.0;

const QString kFiles = QStringLiteral("org.gnome.Nautilus");

// The path has to be set before the start, because the store is opened while the model starts.
AppModel &startTracking(AppModelHarness &h, const std::filesystem::path &file)
{
    h.historyStores.file = file;
    return test::startTracking(h);
}

double totalSeconds(const std::vector<ActivityInterval> &intervals)
{
    double total = 0;
    for (const ActivityInterval &i : intervals)
        total += i.span.duration();
    return total;
}

// Counts CRLF pairs, so a last line without a line end is not counted: "a\r\nb\r\n" gives 2,
// "a\r\nb" gives 1. The search goes on 2 characters after each match, past the whole pair.
std::size_t lineCount(const std::string &text)
{
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// Lists one level only and includes subfolders as well as files. The set makes the comparison
// independent of the order in which the file system returns the entries.
std::set<std::string> namesIn(const std::filesystem::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Builds an ended but not completed session with a single segment that covers its full length, so
// start, segment and end agree with each other.
FocusSession storedSession(Date start, double length)
{
    return FocusSession(Uuid::random(),
                        SessionKind::focus,
                        start,
                        1500,
                        {TimeSpan(start, start + length)},
                        start + length,
                        false);
}

// ---- Export

class AppModelExport : public ::testing::Test
{
protected:
    // The order of the members matters. The paths are built from the folders above them, and h
    // comes last so that it is destroyed first, before the folders its model works in.
    test::TemporaryFolder storeFolder;
    test::TemporaryFolder exportFolder;
    const std::filesystem::path file = storeFolder.path() / "history.store";
    const std::filesystem::path target = exportFolder.path();
    // The stamp is the export time in UTC, 30 seconds after the 09:00:00 start, with hyphens in
    // place of the colons. A test has to bring the clock into that second before it exports, or
    // these names will not match.
    const std::string activityName = "focus-activity-2026-03-02T09-00-30Z.csv";
    const std::string sessionsName = "focus-sessions-2026-03-02T09-00-30Z.csv";
    AppModelHarness h;
};

TEST_F(AppModelExport, WritesBothFilesIntoTheChosenFolder)
{
    AppModel &model = startTracking(h, file);
    model.startFocus();
    h.advance(30.0);
    // The clock now stands at 30.6 seconds. The name must still say 30, so the fraction is cut off
    // and not rounded up to 31.
    h.jump(0.6); // the stamp has whole seconds
    h.folders.answer = QString::fromStdString(target.string());

    model.exportCSV();
    ASSERT_EQ(h.folders.asked.size(), 1u);
    EXPECT_EQ(h.folders.asked[0].prompt, QStringLiteral("Export here"));
    EXPECT_EQ(h.folders.asked[0].message,
              QStringLiteral("Choose a folder for activity and session CSV files."));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_EQ(namesIn(target), (std::set<std::string>{activityName, sessionsName}));

    // Everything up to the export is in the files: the open interval and the running session.
    HistoryStore reader = platform::openHistoryFile(file);
    // With true the result also holds the interval that was still open at the checkpoint; with
    // false it holds only those stored for good.
    const auto activity = reader.intervals(std::nullopt, true);
    // The total is 30.0 and not 30.6: the time skipped by jump does not count as activity.
    EXPECT_DOUBLE_EQ(totalSeconds(activity), 30.0);
    // The expected text is made from the rows read back from disk, with the model's own rules.
    // That ties the exported file to the stored history, byte for byte.
    EXPECT_EQ(test::fileBytes(target / activityName),
              CSVExporter::activity(activity, model.preferences().rules));
    const auto sessions = reader.sessions(std::nullopt);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(test::fileBytes(target / sessionsName), CSVExporter::sessions(sessions));

    // Again within the same second: the same two files, replaced.
    h.jump(0.2);
    model.exportCSV();
    EXPECT_EQ(namesIn(target), (std::set<std::string>{activityName, sessionsName}));
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

TEST_F(AppModelExport, CancellingDoesNothing)
{
    // No folder answer is set in this test, which stands for a cancelled dialog.
    AppModel &model = startTracking(h, file);
    h.advance(30.0);
    const Date checkpoint = model.diagnostics().lastCheckpoint();
    // The clock is moved on so that a checkpoint written by the export would carry a later time
    // and show up in the comparison below.
    h.jump(5.0);
    model.exportCSV();
    EXPECT_EQ(h.folders.asked.size(), 1u);
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), checkpoint);
    EXPECT_TRUE(namesIn(target).empty());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

TEST_F(AppModelExport, AFailedWriteShowsItsSentenceAndKeepsTheFirstFile)
{
    AppModel &model = startTracking(h, file);
    h.advance(30.0);
    h.folders.answer = QString::fromStdString(target.string());
    // A folder that already has the name of the sessions file blocks that write. The activity file
    // is written first, so it is the one that remains.
    std::filesystem::create_directory(target / sessionsName); // the second file cannot be made

    model.exportCSV();
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->startsWith(QStringLiteral("Export failed. ")))
        << model.errorMessage()->toStdString();
    // The text after the prefix comes from the failed write and may differ between systems, so the
    // test asks only that there is some.
    EXPECT_GT(model.errorMessage()->size(), QStringLiteral("Export failed. ").size());
    EXPECT_TRUE(std::filesystem::is_regular_file(target / activityName));
    EXPECT_FALSE(model.collectionFailed()) << "an export failure is not a storage failure";
}

TEST_F(AppModelExport, WithoutWorkingHistoryNothingIsWritten)
{
    h.historyStores.failure = "database is locked";
    AppModel &model = startTracking(h, file);
    ASSERT_TRUE(model.collectionFailed());
    // A folder is chosen here, so the message below comes from the missing store and not from a
    // cancelled dialog.
    h.folders.answer = QString::fromStdString(target.string());
    model.exportCSV();
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Export failed. The file couldn't be opened."));
    EXPECT_TRUE(namesIn(target).empty());
}

TEST_F(AppModelExport, PreviewWritesTheSampleData)
{
    AppModel &model = h.start(false, {QStringLiteral("--preview")});
    h.folders.answer = QString::fromStdString(target.string());
    // Brings the clock to 09:00:30, the second that the file names of the fixture expect.
    h.jump(30.0);
    model.exportCSV();
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // 360 sample rows and one header line.
    EXPECT_EQ(lineCount(test::fileBytes(target / activityName)), 361u);
    EXPECT_EQ(lineCount(test::fileBytes(target / sessionsName)), 361u);
    // Comparing the whole list also proves that just one store was opened.
    EXPECT_EQ(h.historyStores.opened, std::vector<bool>{true}) << "no store on disk";
}

// ---- Deleting history

TEST(AppModelReset, DeletingEverythingDuringASessionLeavesAFreshTimer)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    AppModel &model = startTracking(h, file);
    model.startFocus();
    // 1500 seconds is the full length of the focus session, so it completes and the count goes to
    // 1. The 20 seconds run later leave a session open, and the reset has to deal with both.
    h.advance(1500.0); // one completed focus session
    model.startNextSession();
    model.startFocus();
    h.advance(20.0);
    ASSERT_EQ(model.timer().completedFocusCount(), 1);

    model.resetHistory(std::nullopt);
    EXPECT_EQ(model.timer().phase(), TimerPhase::ready);
    EXPECT_EQ(model.timer().completedFocusCount(), 0);
    EXPECT_EQ(model.timer().nextKind(), SessionKind::focus);
    EXPECT_TRUE(model.sessions().empty());
    EXPECT_TRUE(model.activity().empty());
    // Queued sessions are written to the store later on. One left here would bring back history
    // that was just deleted.
    EXPECT_TRUE(model.diagnostics().pendingSessions().empty());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // The model still has the file open; this second store sees only what was really committed.
    HistoryStore reader = platform::openHistoryFile(file);
    EXPECT_TRUE(reader.intervals(std::nullopt, true).empty());
    EXPECT_TRUE(reader.sessions(std::nullopt).empty());
    EXPECT_FALSE(reader.recover(std::nullopt)) << "the timer checkpoint goes too";
}

TEST(AppModelReset, DeletingARangeKeepsWhatLiesOutside)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    // One record on each side of the cut: yesterday 09:00 to 09:10 and today 08:00 to 08:10. The
    // deleted range runs from 09:00 two days ago to 21:00 yesterday, so it takes in the first and
    // stops well before the second.
    const FocusSession yesterday = storedSession(kStart - kDay, 600);
    const FocusSession today = storedSession(kStart - 3600, 600);
    {
        HistoryStore store = platform::openHistoryFile(file);
        // The snapshot of an unused engine has no session, so the model finds no timer to recover
        // and only the two seeded sessions are in play.
        store.checkpoint({ActivityInterval{Uuid::random(),
                                           {"a", "A", std::nullopt},
                                           TimeSpan(kStart - kDay, kStart - kDay + 600)},
                          ActivityInterval{Uuid::random(),
                                           {"b", "B", std::nullopt},
                                           TimeSpan(kStart - 3600, kStart - 3000)}},
                         {},
                         PomodoroEngine().snapshot(kStart, 0),
                         {yesterday, today});
    }
    AppModelHarness h;
    AppModel &model = startTracking(h, file);
    model.resetHistory(DateInterval(kStart - 2 * kDay, kStart - kDay / 2));

    HistoryStore reader = platform::openHistoryFile(file);
    const auto activity = reader.intervals(std::nullopt, false);
    ASSERT_EQ(activity.size(), 1u);
    EXPECT_EQ(activity[0].identity->bundleID, "b");
    const auto sessions = reader.sessions(std::nullopt);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].id, today.id);
}

TEST(AppModelReset, NothingHappensAfterAStorageFailure)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    AppModel &model = startTracking(h, file);
    model.startFocus();
    h.advance(20.0);
    test::refuseWrites(file);
    // The failure shows only when the model next tries to write, which need not be on the first
    // tick. The loop gives it up to 15 seconds and stops at the first failure; the assert below
    // catches the case where none came.
    for (int second = 0; second < 15 && !model.collectionFailed(); ++second)
        h.advance(1.0);
    ASSERT_TRUE(model.collectionFailed());
    const std::optional<QString> banner = model.errorMessage();

    model.resetHistory(std::nullopt);
    EXPECT_EQ(model.timer().phase(), TimerPhase::running) << "the session is not ended for nothing";
    // The banner of the storage failure must stay as it was, neither cleared nor replaced by the
    // refused reset.
    EXPECT_EQ(model.errorMessage(), banner);
}

// ---- Retrying after a storage failure

TEST(AppModelRetry, KeepsTheSessionRunSinceTheFailure)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    FocusSession earlier;
    {
        HistoryStore store = platform::openHistoryFile(file);
        PomodoroEngine engine;
        // The session starts at 08:00 and the snapshot is taken at 08:10. The second clock goes
        // from 100 to 700, the same 600 seconds, so the two readings agree.
        engine.start(SessionKind::focus, TimerConfiguration{}, kStart - 3600, 100.0);
        // The session is copied out so that its id and its last segment can be compared after the
        // store is closed.
        earlier = *engine.snapshot(kStart - 3000, 700.0).session;
        store.checkpoint({}, {}, engine.snapshot(kStart - 3000, 700.0), {});
    }
    AppModelHarness h;
    // The store cannot be opened at first, so the older session stays unseen on disk while a new
    // one is started. The retry then meets two sessions and must keep the running one.
    h.historyStores.failure = "database is locked";
    AppModel &model = startTracking(h, file);
    ASSERT_TRUE(model.collectionFailed());
    model.startFocus();
    h.advance(60.0);
    const Uuid running = model.timer().session()->id;

    // The failure has to be cleared before the retry, or opening the store would fail again.
    h.historyStores.failure.reset();
    model.retryStorage();
    EXPECT_FALSE(model.collectionFailed());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_EQ(model.timer().phase(), TimerPhase::running);
    EXPECT_EQ(model.timer().session()->id, running);
    EXPECT_TRUE(model.diagnostics().observersInstalled());

    HistoryStore reader = platform::openHistoryFile(file);
    const auto sessions = reader.sessions(std::nullopt);
    const auto stored = std::find_if(sessions.begin(), sessions.end(), [&](const FocusSession &s) {
        return s.id == earlier.id;
    });
    ASSERT_NE(stored, sessions.end());
    // The expected end is 08:10, the end of its last segment, and not the time of the retry.
    // Otherwise the hours without the app would look like part of the session.
    EXPECT_EQ(stored->endedAt, earlier.segments.back().end) << "ended where it last ran";
    EXPECT_FALSE(stored->completed);
    const auto checkpoint = reader.recover(std::nullopt);
    ASSERT_TRUE(checkpoint && checkpoint->session);
    // The checkpoint on disk must now belong to the running session, so that a later recovery does
    // not bring the older one back.
    EXPECT_EQ(checkpoint->session->id, running);
}

TEST(AppModelRetry, AfterUnreadableSettingsTheStartupIsCompleted)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    {
        HistoryStore store = platform::openHistoryFile(file);
        PomodoroEngine engine;
        engine.start(SessionKind::focus, TimerConfiguration{}, kStart - 600, 10.0);
        store.checkpoint({}, {}, engine.snapshot(kStart - 300, 310.0), {});
    }
    AppModelHarness h;
    h.historyStores.file = file;
    // A string where a number is expected makes the settings unreadable. The start then stops
    // before the store is opened, which is why hasStore is false although the file is fine.
    h.setPreferences(R"({"idleMinutes":"five"})");
    AppModel &model = h.start();
    ASSERT_FALSE(model.diagnostics().preferencesLoaded());
    ASSERT_FALSE(model.diagnostics().hasStore());

    model.retryStorage(); // still unreadable: the same state, no harm
    EXPECT_FALSE(model.diagnostics().preferencesLoaded());
    EXPECT_TRUE(model.collectionFailed());

    h.setPreferences(R"({"idleMinutes":7})");
    model.retryStorage();
    EXPECT_TRUE(model.diagnostics().preferencesLoaded());
    EXPECT_EQ(model.preferences().idleMinutes, 7);
    EXPECT_TRUE(model.diagnostics().hasStore());
    EXPECT_FALSE(model.diagnostics().needsRecovery());
    // The session was stored while running and comes back paused, so the time when the app was not
    // running is not counted as focus.
    EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
    // The repaired settings do not contain onboardingCompleted, so the setup still has to open.
    EXPECT_TRUE(model.showOnboarding());
    EXPECT_TRUE(model.diagnostics().observersInstalled());
    EXPECT_FALSE(model.collectionFailed());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

// ---- Termination

TEST(AppModelTermination, QuittingDuringFocusStoresItPaused)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    Uuid session;
    {
        AppModelHarness h;
        AppModel &model = startTracking(h, file);
        model.startFocus();
        h.advance(100.0);
        session = model.timer().session()->id;
        model.prepareForTermination();
        EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
        EXPECT_TRUE(model.diagnostics().unsavedActivity().empty());
        const Date written = model.diagnostics().lastCheckpoint();
        // A second write would carry a time 5 seconds later, so an unchanged lastCheckpoint proves
        // that the repeated call wrote nothing.
        h.jump(5.0);
        model.prepareForTermination(); // the quit path may ask twice
        EXPECT_EQ(model.diagnostics().lastCheckpoint(), written);
    }
    {
        HistoryStore reader = platform::openHistoryFile(file);
        // Reading with false leaves out open intervals, so the full 100 seconds appear only if the
        // last one was closed and stored.
        EXPECT_DOUBLE_EQ(totalSeconds(reader.intervals(std::nullopt, false)), 100.0)
            << "every interval stored for good";
    }
    AppModelHarness next;
    // The second run starts 10 minutes after the first began, later than its last checkpoint, as
    // after a real restart.
    next.clock.value = kStart + 600.0;
    AppModel &model = startTracking(next, file);
    EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
    ASSERT_TRUE(model.timer().session());
    EXPECT_EQ(model.timer().session()->id, session);
}

TEST(AppModelTermination, SessionsQueuedDuringAWriteFailureGetOneLastTry)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    AppModel &model = startTracking(h, file);
    model.startFocus();
    h.advance(20.0);
    test::refuseWrites(file);
    for (int second = 0; second < 15 && !model.collectionFailed(); ++second)
        h.advance(1.0);
    ASSERT_TRUE(model.collectionFailed());
    // The session ends while writes are refused, so it cannot be stored and waits in
    // pendingSessions.
    model.endSession();
    ASSERT_EQ(model.diagnostics().pendingSessions().size(), 1u);
    // The id is copied now because the queue may change during termination.
    const Uuid ended = model.diagnostics().pendingSessions().front().id;
    // Writes work again, but retryStorage is not called: prepareForTermination has to try the
    // queue by itself although the model is still in its failed state.
    test::allowWrites(file);

    model.prepareForTermination();
    HistoryStore reader = platform::openHistoryFile(file);
    const auto sessions = reader.sessions(std::nullopt);
    EXPECT_TRUE(std::any_of(
        sessions.begin(), sessions.end(), [&](const FocusSession &s) { return s.id == ended; }));
}

TEST(AppModelTermination, ATerminationSignalWritesTheFinalCheckpoint)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    AppModel &model = startTracking(h, file);
    model.startFocus();
    h.advance(40.0);

    // The bridge must exist before the signal is raised, because SIGTERM would otherwise end the
    // test process.
    platform::TerminationSignals bridge;
    EXPECT_THROW(platform::TerminationSignals second, Error) << "one bridge per process";
    std::vector<int> caught;
    // The model is the context object, so Qt drops the connection when the model is destroyed and
    // the lambda cannot run after that.
    QObject::connect(&bridge, &platform::TerminationSignals::received, &model, [&](int signal) {
        caught.push_back(signal);
        model.prepareForTermination();
    });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The signal reaches the slot through the event loop, not inside raise. The limit of 100 turns
    // lets a lost signal fail the assert below instead of hanging the test.
    for (int turn = 0; turn < 100 && caught.empty(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // Comparing the whole list also shows that one signal is reported once.
    ASSERT_EQ(caught, std::vector<int>{SIGTERM});
    EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
    HistoryStore reader = platform::openHistoryFile(file);
    EXPECT_DOUBLE_EQ(totalSeconds(reader.intervals(std::nullopt, false)), 40.0);
    const auto checkpoint = reader.recover(std::nullopt);
    ASSERT_TRUE(checkpoint && checkpoint->session);
    EXPECT_EQ(checkpoint->session->id, model.timer().session()->id);
}

// ---- Notifications and the login item

TEST(AppModelServices, NotificationPermission)
{
    struct Case
    {
        const char *name;
        bool preview;
        std::optional<QString> failure;
        QString status;
        // The banner expected after the request; nullopt means that none may appear.
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"granted", false, std::nullopt, QStringLiteral("Enabled"), std::nullopt},
        {"no server",
         false,
         QStringLiteral("No notification server is running."),
         QStringLiteral("Not enabled"),
         QStringLiteral("Notifications could not be enabled. No notification server is running.")},
        {"preview", true, std::nullopt, QStringLiteral("Not enabled"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.setPreferences(R"({"onboardingCompleted":true})");
        h.notifier.requestError = c.failure;
        AppModel &model = c.preview ? h.start(false, {QStringLiteral("--preview")}) : h.start();
        model.requestNotifications();
        // Qt leaves events posted during one round for the next, so the second call delivers an
        // answer that was posted while the first was running.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A preview must not ask the system at all, and its status stays at "Not enabled" without
        // an error.
        EXPECT_EQ(h.notifier.authorizationRequests, c.preview ? 0 : 1);
        EXPECT_EQ(model.notificationStatus(), c.status);
        EXPECT_EQ(model.errorMessage(), c.message);
    }
    // The denied state is not reached by the table above, so it is passed to the model directly.
    AppModelHarness h;
    AppModel &model = h.start();
    model.updateNotificationStatus(platform::Notifier::Authorization::denied);
    EXPECT_EQ(model.notificationStatus(), QStringLiteral("Denied — enable in system settings"));
}

TEST(AppModelServices, LoginItem)
{
    using Status = platform::LoginItem::Status;
    // before is the state at the start and afterRegister the one a registration leads to. enabled
    // is what the model must show after the call, which differs from enable when the change is
    // refused or waits for approval.
    struct Case
    {
        const char *name;
        bool enable;
        Status before;
        Status afterRegister;
        std::optional<std::string> failure;
        bool enabled;
        std::optional<QString> message;
    };
    // In "write refused" the entry stays enabled because removing it failed, and the reason is
    // added to the message. In "needs approval" the registration itself succeeds, but
    // requiresApproval does not count as enabled, so the model shows false and tells the user what
    // to do.
    const Case cases[] = {
        {"registered",
         true,
         Status::notRegistered,
         Status::enabled,
         std::nullopt,
         true,
         std::nullopt},
        {"unregistered",
         false,
         Status::enabled,
         Status::enabled,
         std::nullopt,
         false,
         std::nullopt},
        {"write refused",
         false,
         Status::enabled,
         Status::enabled,
         "Permission denied",
         true,
         QStringLiteral("Launch at login could not be changed. Permission denied")},
        {"needs approval",
         true,
         Status::notRegistered,
         Status::requiresApproval,
         std::nullopt,
         false,
         QStringLiteral("Approve Tarvel Focus in system settings → General → Login Items.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.setPreferences(R"({"onboardingCompleted":true})");
        h.loginItem.current = c.before;
        h.loginItem.afterRegister = c.afterRegister;
        AppModel &model = h.start();
        ASSERT_EQ(model.loginEnabled(), c.before == Status::enabled);
        // The failure is set after the start, so it affects only the change below and not the
        // state read at startup.
        h.loginItem.failure = c.failure;
        model.setLoginEnabled(c.enable);
        EXPECT_EQ(model.loginEnabled(), c.enabled);
        EXPECT_EQ(model.errorMessage(), c.message);
    }
}

} // namespace
} // namespace ombrel
