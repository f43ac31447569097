// Processes killed while they write the store: whatever moment the kill lands on, the file opens
// again and holds every write that completed, and the one under way whole or not at all.

#include "HistoryStoreFixture.h"
#include "HistoryStoreSupport.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace ombrel;
using namespace ombrel::test;

namespace fs = std::filesystem;

namespace {

// One engine per process, seeded on first use and shared by both tests, so each run draws other
// delays and targets. A failing round cannot be replayed from a seed.
std::mt19937_64 &randomness()
{
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}

// Uniform over zero to `most`, both ends included, so a kill may follow at once. `most` must not
// be negative.
std::chrono::microseconds randomDelay(std::chrono::microseconds most)
{
    return std::chrono::microseconds(
        std::uniform_int_distribution<std::int64_t>(0, most.count())(randomness()));
}

// SIGKILL cannot be caught, so the child runs no destructor and closes no store. Waiting for it
// ensures that it is gone, with its locks, before the file is opened again. A child that has
// already exited stays a zombie until the wait, so its pid still belongs to it and the kill does
// nothing.
void killAndReap(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

constexpr int kAddedRecords = 40000;
constexpr int kAddedSessions = 4000;

// The second version's fixture with enough records added that migrating it takes a while.
void makeLargeVersionTwoStore(const fs::path &file)
{
    fs::copy_file(fs::path(OMBREL_TEST_FIXTURES) / "history-v2.store", file);
    RawDatabase raw(file);
    // Record i spans five seconds and starts ten after the one before it, so none overlap: i = 1
    // runs from 700000010 to 700000015. The last ends at 700400005, well before the fixture's own
    // records.
    raw.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kAddedRecords) +
                ") INSERT INTO activity_record (id, identity, start_at, end_at, provisional) "
                "SELECT randomblob(16), 1, 700000000.0 + i * 10, 700000000.0 + i * 10 + 5, 0 "
                "FROM n");
    // The finished session's row is repeated under new ids. The bound on ended_at has to match
    // exactly one row, since every further match would add another 4000 sessions to the total the
    // test expects.
    raw.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kAddedSessions) +
                ") INSERT INTO session_record (id, started_at, payload, ended_at) "
                "SELECT randomblob(16), s.started_at, s.payload, s.ended_at FROM n, "
                "(SELECT started_at, payload, ended_at FROM session_record "
                "WHERE ended_at < 1e300) AS s");
}

} // namespace

TEST(HistoryStoreKill, KillDuringTheMigrationLeavesTheOldVersionOrTheNewWhole)
{
    TemporaryFolder folder;
    const fs::path large = folder.path() / "large.store";
    makeLargeVersionTwoStore(large);
    // 2 finished + 1 open + 40000 added = 40003.
    const std::size_t intervals =
        VersionOneHistory::finished().size() + VersionOneHistory::open().size() + kAddedRecords;
    const std::size_t sessions = 2 + kAddedSessions;

    // How long one migration takes here, so that the kills land before, in and after it.
    const fs::path timed = folder.path() / "timed.store";
    // Timed on a copy, because opening migrates in place and `large` has to stay at version 2 for
    // the rounds.
    fs::copy_file(large, timed);
    const auto start = std::chrono::steady_clock::now();
    (void)platform::openHistoryFile(timed);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::set<std::string> versionsSeen;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const fs::path file = folder.path() / ("round" + std::to_string(round) + ".store");
        fs::copy_file(large, file);
        pid_t child = ::fork();
        if (child == 0) {
            // The child must leave through _exit on both paths. Otherwise it would carry on with
            // the parent's test and remove the shared temporary folder on its way out.
            try {
                (void)platform::openHistoryFile(file);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        // Up to a quarter longer than the timed run: if that took 400 ms, the kill comes between 0
        // and 500 ms.
        std::this_thread::sleep_for(randomDelay(took + took / 4));
        killAndReap(child);

        {
            // Looked at raw first, since openHistoryFile would finish the migration and hide which
            // version the kill left behind.
            RawDatabase raw(file);
            const std::string version = raw.text("PRAGMA user_version").value_or("none");
            versionsSeen.insert(version);
            if (version == "2") {
                EXPECT_EQ(raw.count("activity_record"), static_cast<std::int64_t>(intervals));
                EXPECT_EQ(raw.count("session_record WHERE payload IS NOT NULL"),
                          static_cast<std::int64_t>(sessions));
            } else {
                ASSERT_EQ(version, "3");
                // The open record has left the table for the checkpoint state.
                EXPECT_EQ(raw.count("activity_record"), static_cast<std::int64_t>(intervals - 1));
                EXPECT_EQ(raw.count("session_record WHERE fields IS NOT NULL"),
                          static_cast<std::int64_t>(sessions));
            }
        }
        // From either version, opening must now give the same history. The open interval counts
        // again here, as `true` asks for it too.
        HistoryStore store = platform::openHistoryFile(file);
        EXPECT_EQ(store.intervals(std::nullopt, true).size(), intervals);
        EXPECT_EQ(store.sessions(std::nullopt).size(), sessions);
        ASSERT_TRUE(store.recover(std::nullopt).has_value());
    }
    // Not asserted, since it depends on the machine's timing; kept with the results to read
    // the run.
    std::string seen;
    for (const std::string &version : versionsSeen)
        seen += version + " ";
    RecordProperty("versions_after_the_kills", seen);
}

TEST(HistoryStoreKill, KillDuringCheckpointsLosesNothingOfTheCompletedOnes)
{
    // Checkpoint c writes three finished intervals at 3c, 3c + 1 and 3c + 2 seconds, one open
    // interval after them, one finished session and the snapshot counting c.
    const auto finishedOf = [](int c) {
        // Computed from c alone, so the parent can rebuild what the child wrote. For c = 2 the
        // spans are 6 to 7, 7 to 8 and 8 to 9 seconds.
        std::vector<ActivityInterval> finished;
        for (int j = 0; j < 3; ++j)
            finished.push_back(activity("App", at(0) + 3 * c + j, at(0) + 3 * c + j + 1));
        return finished;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        TemporaryFolder folder;
        // The schema is written before the fork, so the kill can only hit the child's opening or
        // its checkpoints.
        const fs::path file = folder.path() / "history.store";
        (void)platform::openHistoryFile(file);
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        pid_t child = ::fork();
        if (child == 0) {
            ::close(reports[0]);
            try {
                HistoryStore store = platform::openHistoryFile(file);
                // Made once, outside the loop, so that each checkpoint replaces this session
                // instead of adding another.
                FocusSession running = session(at(0), std::nullopt);
                for (int c = 0;; ++c) {
                    running.segments = {TimeSpan(at(0), at(0) + 3 * c + 3)};
                    store.checkpoint(finishedOf(c),
                                     {activity("Open", at(0) + 3 * c + 3, at(0) + 3 * c + 4)},
                                     snapshot(c, running),
                                     {session(at(0) + 3 * c, at(0) + 3 * c + 3)});
                    // Sent only after checkpoint() has returned, so a number in the pipe stands
                    // for a completed write.
                    if (::write(reports[1], &c, sizeof c) != sizeof c)
                        ::_exit(1);
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        ::close(reports[1]);
        const int target = std::uniform_int_distribution<int>(2, 40)(randomness());
        int completed = -1;
        int read = 0;
        // Ends at the target, or at end of file if the child died early. End of file is only
        // reached because the parent has closed its own writing end; the draining loop after the
        // kill relies on that too.
        while (completed < target && ::read(reports[0], &read, sizeof read) == sizeof read)
            completed = read;
        ASSERT_EQ(completed, target) << "the writer stopped by itself";
        std::this_thread::sleep_for(randomDelay(std::chrono::microseconds(2000)));
        killAndReap(child);
        // Reports sent before the kill count as completed too.
        while (::read(reports[0], &read, sizeof read) == sizeof read)
            completed = read;
        ::close(reports[0]);

        HistoryStore store = platform::openHistoryFile(file);
        EXPECT_TRUE(store.previousRunEndedUncleanly());
        std::optional<TimerSnapshot> recovered = store.recover(std::nullopt);
        ASSERT_TRUE(recovered);
        // The last checkpoint on disk: the last one reported, or the one under way at the kill.
        const int last = static_cast<int>(recovered->completedFocusCount);
        // One more than reported is possible when the kill falls between the commit and the
        // report: after report 17, the store may hold 17 or 18.
        ASSERT_TRUE(last == completed || last == completed + 1) << last << " vs " << completed;
        std::vector<ActivityInterval> expected;
        for (int c = 0; c <= last; ++c)
            for (const ActivityInterval &interval : finishedOf(c))
                expected.push_back(interval);
        std::vector<TimeSpan> stored;
        for (const ActivityInterval &interval : store.intervals(std::nullopt, false))
            stored.push_back(interval.span);
        std::vector<TimeSpan> wanted;
        for (const ActivityInterval &interval : expected)
            wanted.push_back(interval.span);
        // The last checkpoint's open interval, made permanent by the recovery.
        wanted.push_back(TimeSpan(at(0) + 3 * last + 3, at(0) + 3 * last + 4));
        // Order and number count as well. For last = 2 that is nine finished spans and then 9 to
        // 10; an open interval left over from an earlier checkpoint would show up as an extra
        // span.
        EXPECT_EQ(stored, wanted);
        const std::vector<FocusSession> sessions = store.sessions(std::nullopt);
        // One finished session for each checkpoint from 0 to last, plus the single running one.
        ASSERT_EQ(sessions.size(), static_cast<std::size_t>(last) + 2);
        // The running session comes last although it began first, and its segment must stem from
        // the same checkpoint as the recovered count.
        EXPECT_EQ(sessions.back().segments, (std::vector{TimeSpan(at(0), at(0) + 3 * last + 3)}));
    }
}
