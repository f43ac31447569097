#include "AppModelHarness.h"
#include "FileContents.h"
#include "RawDatabase.h"
#include "StartTracking.h"
#include "TemporaryFolder.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

namespace ombrel {
namespace {

namespace fs = std::filesystem;
using test::AppModelHarness;
using test::TemporaryFolder;

constexpr Date kStart = AppModelHarness::kStart;

const QString kFailure =
    QStringLiteral("Local history is unavailable. Tracking has stopped to protect your data. ");

using test::startTracking;

// Polls `done` without running the event loop, so nothing of the model runs meanwhile.
bool pollFor(const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs the event loop until the upkeep's result has come back.
bool waitForUpkeep(const AppModel &model)
{
    return QTest::qWaitFor([&] { return !model.diagnostics().upkeepRunning(); }, 20000);
}

QString damagedMessage(const fs::path &file)
{
    return kFailure + QStringLiteral("The history file \"") +
           QString::fromStdString(file.string()) +
           QStringLiteral("\" is damaged. It was left as it is.");
}

// One number the engine answers about `file`, read through a connection of the test's own.
std::int64_t askFile(const fs::path &file, const char *sql)
{
    const std::optional<std::string> answer = test::RawDatabase(file).text(sql);
    if (!answer)
        throw std::runtime_error(std::string("no answer to ") + sql);
    return std::stoll(*answer);
}

// A store with a year-old history, one page of whose oldest activity records is then
// overwritten with garbage: the header, the layout and the indexes are intact, so it opens and
// its recent days read and take new records, and only reading it whole finds the damage.
// Returns the damaged bytes.
std::string makeDamagedStore(const fs::path &file)
{
    {
        HistoryStore store = platform::openHistoryFile(file);
        std::vector<ActivityInterval> old;
        const Date yearAgo = kStart - 365 * 86400.0;
        for (int i = 0; i < 2000; ++i)
            old.push_back(
                ActivityInterval{Uuid::random(),
                                 ActivityIdentity{"org.example.Editor", "Editor", std::nullopt},
                                 TimeSpan(yearAgo + i * 60.0, yearAgo + i * 60.0 + 50.0)});
        store.checkpoint(old, {}, TimerSnapshot{}, {});
    }
    const auto pageSize = static_cast<std::size_t>(askFile(file, "PRAGMA page_size"));
    const auto page = static_cast<std::size_t>(
        askFile(file,
                "SELECT pageno FROM dbstat WHERE name = 'activity_record' AND pagetype = 'leaf' "
                "ORDER BY path LIMIT 1"));
    std::string bytes = test::fileBytes(file);
    if (bytes.size() < page * pageSize)
        throw std::runtime_error("the store is shorter than its own pages");
    for (std::size_t i = (page - 1) * pageSize; i < page * pageSize; ++i)
        bytes[i] = static_cast<char>(0xA5);
    test::writeBytes(file, bytes);
    return bytes;
}

// Another connection to the file with a write of its own in the log, as a run that crashed
// leaves it. Its write changes nothing (the version is set to what it is).
class LeftOpen
{
public:
    explicit LeftOpen(const fs::path &file)
        : m_db(file)
    {
        m_db.execute("PRAGMA user_version = " + m_db.text("PRAGMA user_version").value());
        if (fs::file_size(file.string() + "-wal") == 0)
            throw std::runtime_error("nothing was left in the log");
    }

private:
    test::RawDatabase m_db;
};

// What the store file holds on its own, without its log.
std::vector<ActivityInterval> inFileAlone(const fs::path &file, const fs::path &scratch)
{
    fs::remove(scratch);
    fs::copy_file(file, scratch);
    std::vector<ActivityInterval> held =
        platform::openHistoryFile(scratch).intervals(std::nullopt, true);
    fs::remove(scratch);
    return held;
}

TEST(AppModelUpkeep, TheLogIsFoldedInOnAWorkerBetweenCheckpoints)
{
    // At work the log is folded in every few minutes; away from the computer sooner.
    struct Case
    {
        const char *name;
        double idle;
        double foldAfter;
    };
    const Case cases[] = {
        {"at work", 0.0, AppModel::kFoldInterval},
        {"away", 600.0, AppModel::kIdleFoldInterval},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const fs::path file = folder.path() / "history.store";
        const fs::path scratch = folder.path() / "copy.store";
        AppModelHarness h;
        h.historyStores.file = file;
        h.idle.value = c.idle;
        AppModel &model = startTracking(h);
        ASSERT_FALSE(model.diagnostics().upkeepRunning());

        // Checkpoints up to the one that makes the fold due: each wrote to the log only, and
        // the heartbeat folded nothing in.
        h.advance(c.foldAfter - 1.0);
        h.advance(1.0);
        ASSERT_FALSE(model.collectionFailed());
        EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + c.foldAfter);
        EXPECT_FALSE(model.diagnostics().upkeepRunning());
        EXPECT_TRUE(inFileAlone(file, scratch).empty());
        h.advance(AppModel::kUpkeepDelay - 1.0);
        EXPECT_FALSE(model.diagnostics().upkeepRunning());
        EXPECT_TRUE(inFileAlone(file, scratch).empty());

        // The fold starts a little after that checkpoint, on its worker: the file takes in
        // the log while this thread stays away from the model, and the model hears of it
        // through its event loop.
        const auto sizeBefore = fs::file_size(file);
        h.runJobs(1.0);
        EXPECT_TRUE(model.diagnostics().upkeepRunning());
        EXPECT_TRUE(pollFor([&] { return fs::file_size(file) > sizeBefore; }));
        ASSERT_TRUE(waitForUpkeep(model));
        EXPECT_FALSE(model.errorMessage());

        std::vector<ActivityInterval> stored =
            platform::openHistoryFile(file).intervals(std::nullopt, true);
        // Away, nothing is recorded (each checkpoint still wrote the timer's state).
        if (c.idle == 0.0) {
            ASSERT_FALSE(stored.empty());
        }
        EXPECT_EQ(inFileAlone(file, scratch), stored);

        // The next fold waits for its own interval again.
        h.advance(c.foldAfter - AppModel::kUpkeepDelay - 1.0);
        EXPECT_FALSE(model.diagnostics().upkeepRunning());
    }
}

TEST(AppModelUpkeep, ADamagedFileFoundAfterAnUncleanEndStopsTrackingAndIsNeverWritten)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    const std::string damaged = makeDamagedStore(file);
    AppModelHarness h;
    h.historyStores.file = file;
    {
        const LeftOpen crashed(file);
        startTracking(h);
    }
    AppModel &model = *h.model;
    // The start itself went as usual: the damage is found by the check in the background.
    EXPECT_TRUE(model.diagnostics().observersInstalled());
    EXPECT_FALSE(model.diagnostics().needsRecovery());
    ASSERT_TRUE(waitForUpkeep(model));
    EXPECT_EQ(model.errorMessage(), damagedMessage(file));
    EXPECT_TRUE(model.collectionFailed());
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking stopped — storage error"));

    // The heartbeat goes on, and neither it nor a retry writes to the file.
    h.advance(AppModel::kFoldInterval + 60.0);
    EXPECT_FALSE(model.diagnostics().upkeepRunning());
    model.retryStorage();
    EXPECT_EQ(model.errorMessage(), damagedMessage(file));
    h.advance(60.0);
    model.prepareForTermination();
    h.model.reset();
    EXPECT_TRUE(test::fileBytes(file) == damaged);
}

TEST(AppModelUpkeep, AFileClosedCleanlyIsReadWholeOnlyOnceADayHasPassed)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    (void)makeDamagedStore(file);
    AppModelHarness h;
    h.historyStores.file = file;
    AppModel &model = startTracking(h);
    EXPECT_FALSE(model.diagnostics().upkeepRunning());
    h.advance(60.0);
    EXPECT_FALSE(model.diagnostics().upkeepRunning());
    EXPECT_FALSE(model.errorMessage());

    // The computer left running for most of a day: what the next checkpoint brings is a fold.
    h.jump(AppModel::kIntegrityInterval - 90.0);
    h.advance(1.0 + AppModel::kUpkeepDelay);
    ASSERT_TRUE(waitForUpkeep(model));
    EXPECT_FALSE(model.errorMessage());

    // Past the day, the next checkpoint brings the check.
    h.advance(35.0);
    ASSERT_TRUE(waitForUpkeep(model));
    EXPECT_EQ(model.errorMessage(), damagedMessage(file));
}

} // namespace
} // namespace ombrel
