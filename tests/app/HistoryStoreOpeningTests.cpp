#include "HistoryStoreFixture.h"
#include "HistoryStoreSupport.h"

#include "Error.h"
#include "FileContents.h"
#include "StoreError.h"
#include "WithoutPrivileges.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace ombrel;
using namespace ombrel::test;

namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process that ends with _exit, as a crash would: nothing is closed or
// cleaned up. Returns whether the child got to the end of `body`.
bool inChildThatDies(const std::function<void()> &body)
{
    pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            body();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string describe(const std::function<void()> &action)
{
    try {
        action();
    } catch (const StoreError &error) {
        return error.what();
    }
    return "no error";
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The header of a rollback journal as the engine writes it: its magic, the record count, a
// nonce, the database's size before the write in pages, the sector and the page size; the
// rest of the sector zero.
std::string rollbackJournal(std::uint32_t originalPages)
{
    std::string bytes("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    for (std::uint32_t value : {0u, 0x2a2a2a2au, originalPages, 512u, 4096u})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    bytes.resize(512, '\0');
    return bytes;
}

// What a first start killed while the new file switched to its write-ahead log leaves: the
// file with the engine's first page, and the rollback journal of that switch beside it.
void makeFileOfAnInterruptedSwitch(const fs::path &file, std::uint32_t originalPages)
{
    writeBytes(file, "");
    {
        RawDatabase raw(file);
        raw.execute("PRAGMA journal_mode = WAL");
    }
    writeBytes(fs::path(file.string() + "-journal"), rollbackJournal(originalPages));
}

void fillStore(HistoryStore &store)
{
    std::vector<ActivityInterval> finished;
    for (int i = 0; i < 400; ++i)
        finished.push_back(activity("App" + std::to_string(i % 7), at(0, i), at(0, i + 1)));
    store.checkpoint(finished, {}, snapshot(1), {session(at(1), at(1, 25))});
}

} // namespace

TEST(HistoryStoreOpening, ReopensWithTheLogLeftByAProcessThatDied)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    ActivityInterval done = activity("Editor", at(9), at(10));
    ActivityInterval open = activity("Mail", at(10), at(10, 5));
    FocusSession running = session(at(9, 30), std::nullopt);
    ASSERT_TRUE(inChildThatDies([&] {
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint({done}, {open}, snapshot(2, running), {});
        ::_exit(0); // with the store still open
    }));
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);

    {
        HistoryStore store = platform::openHistoryFile(file);
        EXPECT_TRUE(store.previousRunEndedUncleanly());
        store.verifyIntegrity();
        std::optional<TimerSnapshot> recovered = store.recover(std::nullopt);
        ASSERT_TRUE(recovered);
        EXPECT_EQ(recovered->session, running);
        EXPECT_EQ(store.intervals(std::nullopt, false), (std::vector{done, open}));
        EXPECT_EQ(store.sessions(std::nullopt), std::vector{running});
    }
    // Closed properly this time: the log is gone and the next start is an ordinary one.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(platform::openHistoryFile(file).previousRunEndedUncleanly());
}

TEST(HistoryStoreOpening, FileThatWasNeverGivenItsSchemaCountsAsNew)
{
    struct Case
    {
        const char *what;
        std::function<void(const fs::path &)> make;
    };
    const std::vector<Case> cases{
        // The engine has written its header (the log mode) and nothing else.
        {"header only",
         [](const fs::path &f) {
             writeBytes(f, "");
             RawDatabase raw(f);
             raw.execute("PRAGMA journal_mode = WAL");
         }},
        // The first schema write was under way when the process died.
        {"schema write that never committed",
         [](const fs::path &f) {
             writeBytes(f, "");
             ASSERT_TRUE(inChildThatDies([&] {
                 RawDatabase raw(f);
                 raw.execute("PRAGMA journal_mode = WAL; BEGIN IMMEDIATE; "
                             "CREATE TABLE activity_record (id BLOB); PRAGMA user_version = 1");
                 ::_exit(0);
             }));
         }},
        // The switch to the log was under way when the process died: the journal says the
        // file was empty before.
        {"switch to the log that never finished",
         [](const fs::path &f) {
             makeFileOfAnInterruptedSwitch(f, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const fs::path file = folder.path() / "history.store";
        c.make(file);
        ASSERT_GT(fs::file_size(file), 0u);
        ActivityInterval done = activity("Editor", at(9), at(10));
        {
            HistoryStore store = platform::openHistoryFile(file);
            store.checkpoint({done}, {}, snapshot(0), {});
        }
        EXPECT_EQ(platform::openHistoryFile(file).intervals(std::nullopt, false),
                  std::vector{done});
    }
}

TEST(HistoryStoreOpening, InterruptedWriteOfAnotherKindIsRefusedAndLeftAsItIs)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    const fs::path journal = file.string() + "-journal";
    // A journal of a write to a file that already held a page: rolling it back is not ours to do.
    makeFileOfAnInterruptedSwitch(file, 1);
    const std::string fileBefore = fileBytes(file);
    const std::string journalBefore = fileBytes(journal);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string error = describe([&] { (void)platform::openHistoryFile(file); });
        EXPECT_TRUE(contains(error, "interrupted write")) << error;
        EXPECT_TRUE(contains(error, file.string())) << error;
    }
    EXPECT_EQ(fileBytes(file), fileBefore);
    EXPECT_EQ(fileBytes(journal), journalBefore);
}

TEST(HistoryStoreOpening, StoreThatCannotBeWrittenIsRefusedNamingWhatStandsInTheWay)
{
    struct Case
    {
        const char *what;
        fs::perms fileMode;
        fs::perms folderMode;
        const char *expected;
    };
    const Case cases[] = {
        {"write-protected file", fs::perms(0400), fs::perms(0700), "(the file is not writable)"},
        {"write-protected folder", fs::perms(0600), fs::perms(0500), "is not writable)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder temporary;
        const fs::path folder = temporary.path() / "store";
        const fs::path file = folder / "history.store";
        fs::create_directories(folder);
        {
            HistoryStore store = platform::openHistoryFile(file);
            fillStore(store);
        }
        const std::string before = fileBytes(file);
        fs::permissions(file, c.fileMode);
        fs::permissions(folder, c.folderMode);
        std::string problem = withoutPrivileges(temporary.path(), [&] {
            std::string description = describe([&] { (void)platform::openHistoryFile(file); });
            if (!contains(description, "\"" + file.string() + "\"") ||
                !contains(description, c.expected))
                return "unexpected description: " + description;
            return std::string();
        });
        EXPECT_EQ(problem, "");
        fs::permissions(folder, fs::perms(0700));
        EXPECT_EQ(fileBytes(file), before);
    }
}

TEST(HistoryStoreOpening, StoreLockedByAnotherProcessBeyondTheWaitFailsTheWriteWhole)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    HistoryStore store = platform::openHistoryFile(file);
    ActivityInterval done = activity("Editor", at(9), at(10));
    store.checkpoint({done}, {}, snapshot(1), {});

    // Another process takes the write lock and keeps it until told to stop.
    int locked[2];
    int release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    if (child == 0) {
        RawDatabase raw(file);
        raw.execute("BEGIN IMMEDIATE");
        char byte = 'x';
        if (::write(locked[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) != 1)
            ::_exit(1);
        raw.execute("ROLLBACK");
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);

    std::string description = describe(
        [&] { store.checkpoint({activity("Mail", at(10), at(11))}, {}, snapshot(2), {}); });
    EXPECT_TRUE(contains(description, "locked")) << description;
    // Reading goes on meanwhile, and shows that nothing of the failed write landed.
    EXPECT_EQ(store.intervals(std::nullopt, true), std::vector{done});

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        ::close(fd);

    // Once the other process lets go, writing works again.
    store.checkpoint({activity("Mail", at(10), at(11))}, {}, snapshot(2), {});
    EXPECT_EQ(store.intervals(std::nullopt, true).size(), 2u);
    EXPECT_EQ(store.recover(std::nullopt)->completedFocusCount, 2);
}

TEST(HistoryStoreIntegrity, SoundStoreIsCheckedOnAnotherThreadWhileItIsWritten)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    HistoryStore store = platform::openHistoryFile(file);
    fillStore(store);
    std::string failure;
    std::thread checker([&] {
        try {
            for (int i = 0; i < 20; ++i)
                store.verifyIntegrity();
        } catch (const std::exception &error) {
            failure = error.what();
        }
    });
    for (int i = 0; i < 20; ++i)
        store.checkpoint({activity("Mail", at(12, i), at(12, i + 1))}, {}, snapshot(i), {});
    checker.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(store.intervals(std::nullopt, false).size(), 420u);
}

TEST(HistoryStoreIntegrity, DamagedStoreIsReportedAndNeverWrittenAgain)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    {
        HistoryStore store = platform::openHistoryFile(file);
        fillStore(store);
    }
    // A page of activity records overwritten with garbage; the header and the layout are
    // intact, so the cheap checks when opening pass.
    std::string bytes = fileBytes(file);
    ASSERT_GT(bytes.size(), 6u * 4096u);
    for (std::size_t i = 3 * 4096; i < 4 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    writeBytes(file, bytes);

    {
        HistoryStore store = platform::openHistoryFile(file);
        // Something in the log, which closing would otherwise fold in (the version, set to
        // what it is).
        {
            RawDatabase raw(file);
            raw.execute("PRAGMA user_version = " + raw.text("PRAGMA user_version").value());
        }
        ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
        EXPECT_FALSE(store.foundDamaged());
        std::string description = describe([&] { store.verifyIntegrity(); });
        EXPECT_EQ(description,
                  "The history file \"" + file.string() + "\" is damaged. It was left as it is.");
        EXPECT_TRUE(store.foundDamaged());
        const std::vector<std::function<void()>> writes{
            [&] { store.checkpoint({activity("Mail", at(12), at(13))}, {}, snapshot(5), {}); },
            [&] { (void)store.recover(at(12)); },
            [&] { store.clear(std::nullopt); },
            [&] { store.foldLog(); },
        };
        for (const auto &write : writes)
            EXPECT_EQ(describe(write), description);
        EXPECT_EQ(fileBytes(file), bytes);
    }
    // Closed, it is still left as it was.
    EXPECT_EQ(fileBytes(file), bytes);
}

TEST(HistoryStoreLog, CheckpointsLeaveTheLogToBeFoldedInAtIdle)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    const fs::path copy = folder.path() / "copy.store";
    HistoryStore store = platform::openHistoryFile(file);
    std::vector<ActivityInterval> written;
    // Far more than the engine would let the log grow to before folding it in by itself.
    for (int i = 0; i < 300; ++i) {
        std::vector<ActivityInterval> finished;
        for (int j = 0; j < 20; ++j)
            finished.push_back(activity("App", at(0, i * 20 + j), at(0, i * 20 + j + 1)));
        store.checkpoint(finished, {}, snapshot(i), {});
        written.insert(written.end(), finished.begin(), finished.end());
    }
    // The file alone, without its log, holds none of it yet.
    fs::copy_file(file, copy);
    EXPECT_TRUE(platform::openHistoryFile(copy).intervals(std::nullopt, true).empty());
    fs::remove(copy);

    std::thread idle([&] { store.foldLog(); });
    idle.join();
    fs::copy_file(file, copy);
    EXPECT_EQ(platform::openHistoryFile(copy).intervals(std::nullopt, true), written);
    // The store goes on as before.
    store.checkpoint({activity("Mail", at(200), at(201))}, {}, snapshot(1), {});
    EXPECT_EQ(store.intervals(std::nullopt, true).size(), written.size() + 1);
}

TEST(HistoryStoreMigration, FilesOfEarlierVersionsAreMigratedInPlaceAndReadBack)
{
    using V1 = VersionOneHistory;
    for (const char *fixture : {"history-v1.store", "history-v2.store"}) {
        SCOPED_TRACE(fixture);
        TemporaryFolder folder;
        const fs::path file = folder.path() / "history.store";
        fs::copy_file(fs::path(OMBREL_TEST_FIXTURES) / fixture, file);
        const std::int64_t inode = [&] {
            struct stat info
            {
            };
            ::stat(file.c_str(), &info);
            return static_cast<std::int64_t>(info.st_ino);
        }();

        const std::vector<ActivityInterval> finished = V1::finished();
        const std::vector<ActivityInterval> open = V1::open();
        const FocusSession done = V1::finishedSession();
        const FocusSession running = V1::runningSession();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "migrated" : "opened again");
            HistoryStore store = platform::openHistoryFile(file);
            EXPECT_EQ(store.intervals(std::nullopt, false), finished);
            EXPECT_EQ(store.intervals(DateInterval(V1::kNine + 3000, V1::kNine + 3700), true),
                      (std::vector{finished[1], open[0]}));
            EXPECT_EQ(store.sessions(std::nullopt), (std::vector{done, running}));
            // The ends the migrations stored find the sessions as the payloads said: the finished
            // one ended at nine, the running one (started at 09:10) never did.
            EXPECT_EQ(store.sessions(std::vector{DateInterval(V1::kNine, V1::kNine + 700)}),
                      (std::vector{done, running}));
            EXPECT_EQ(store.sessions(std::vector{DateInterval(V1::kNine + 1, V1::kNine + 700)}),
                      std::vector{running});
            EXPECT_EQ(store.sessions(std::vector{DateInterval(V1::kNine + 3600, V1::kNine + 3660)}),
                      std::vector{running});
            RawDatabase raw(file);
            EXPECT_EQ(raw.text("SELECT payload FROM checkpoint_state WHERE key = 'timer'"),
                      json::dump(V1::snapshot().toJson()));
            EXPECT_EQ(raw.text("PRAGMA user_version"), "3");
            // No session is kept as JSON any more.
            EXPECT_EQ(raw.count("session_record WHERE payload IS NOT NULL"), 0);
        }
        // In place: the same file, never a fresh one put in its stead.
        struct stat info
        {
        };
        ::stat(file.c_str(), &info);
        EXPECT_EQ(static_cast<std::int64_t>(info.st_ino), inode);

        HistoryStore store = platform::openHistoryFile(file);
        std::optional<TimerSnapshot> recovered = store.recover(std::nullopt);
        ASSERT_TRUE(recovered);
        EXPECT_EQ(recovered->toJson(), V1::snapshot().toJson());
        EXPECT_EQ(store.intervals(std::nullopt, false),
                  (std::vector{finished[0], finished[1], open[0]}));
        // The history goes on: a record written now at the start of a migrated one comes after
        // it, and a checkpoint replaces the running session.
        ActivityInterval sameStart = activity("Mail", V1::kNine + 2400, V1::kNine + 2500);
        FocusSession later = running;
        later.segments = {TimeSpan(V1::kNine + 600, V1::kNine + 4000)};
        TimerSnapshot snapshot = V1::snapshot();
        snapshot.session = later;
        store.checkpoint({sameStart}, {}, snapshot, {});
        EXPECT_EQ(store.intervals(std::nullopt, false),
                  (std::vector{finished[0], finished[1], sameStart, open[0]}));
        EXPECT_EQ(store.sessions(std::nullopt), (std::vector{done, later}));
    }
}

TEST(HistoryStoreMigration, SessionThatDoesNotDecodeStillFailsEveryQueryThatReachesIt)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.store";
    fs::copy_file(fs::path(OMBREL_TEST_FIXTURES) / "history-v1.store", file);
    {
        RawDatabase raw(file);
        raw.execute("UPDATE session_record SET payload = CAST('not json' AS BLOB) WHERE rowid = 1");
    }
    HistoryStore store = platform::openHistoryFile(file);
    // Its end is unknown, so a window long after it reaches it as it did before.
    const Date later = VersionOneHistory::kNine + 30 * 86400.0;
    EXPECT_THROW((void)store.sessions(std::vector{DateInterval(later, later + 60)}), DecodingError);
    EXPECT_THROW((void)store.sessions(std::nullopt), DecodingError);
    EXPECT_THROW(store.clear(DateInterval(later, later + 60)), DecodingError);
}
