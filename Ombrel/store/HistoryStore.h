#pragma once

#include "ActivityInterval.h"
#include "Date.h"
#include "FocusSession.h"
#include "SqliteDatabase.h"
#include "TimerSnapshot.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ombrel {

namespace platform {
class HistoryLocation;
}

// The local history: activity intervals, finished and running sessions and the one timer
// checkpoint, in one SQLite file (or in memory for preview). Every write runs in one transaction,
// so it lands whole or not at all. Used from one thread only, apart from verifyIntegrity and
// foldLog, which work on connections of their own. Every failure is thrown as a StoreError whose
// description the user can read.
class HistoryStore
{
public:
    // A fresh store held only in memory, for preview.
    [[nodiscard]] static HistoryStore openInMemory();
    // The store in the file that `location` prepares. A file that is not a history store, or
    // whose header or layout is damaged, is refused and left as it was; a store of an earlier
    // schema version is brought to this one in place, in one transaction. Only cheap checks run
    // here: the whole file is read by verifyIntegrity.
    [[nodiscard]] static HistoryStore open(const platform::HistoryLocation &location);

    HistoryStore(HistoryStore &&) noexcept = default;
    HistoryStore &operator=(HistoryStore &&) noexcept = default;
    // Closing folds the log into the file, except into a file found damaged, which is left as
    // it is with its log beside it.
    ~HistoryStore();

    // True when the process that used the file before did not close it (its write-ahead log was
    // left behind): a crash or a power cut, the moment to run verifyIntegrity. Always false in
    // memory.
    [[nodiscard]] bool previousRunEndedUncleanly() const { return m_previousRunEndedUncleanly; }

    // Reads the whole file and checks that it is sound: meant to run once in the background
    // after an unclean end, and daily. Thread-safe: it may run on any thread, also while another
    // thread uses this store, since it reads the file through a read-only connection of its own
    // and shares only an atomic flag with the store (the store must not be moved or destroyed
    // while it runs). A damaged file is reported by throwing the
    // StoreError that names it, and from then on this store refuses every write (and foldLog)
    // with the same description, so that it never writes to the damaged file. Nothing to check
    // in memory.
    void verifyIntegrity() const;

    // Whether verifyIntegrity found the file damaged. Thread-safe like verifyIntegrity.
    [[nodiscard]] bool foundDamaged() const { return m_damaged && m_damaged->load(); }

    // Copies the write-ahead log into the file, as far as it can without waiting for the store's
    // own connection. The store never does this as part of a write, so that no checkpoint pays
    // for it; the application calls it when idle. Thread-safe like verifyIntegrity: it works on
    // a connection of its own. The log is also folded in when the store is closed.
    void foldLog() const;

    // Settles the records left open by the previous run: with `at`, those starting at or after it
    // are removed and the others end at the latest there; all become permanent. Returns the
    // stored timer snapshot, if any. On any failure nothing is changed.
    [[nodiscard]] std::optional<TimerSnapshot> recover(std::optional<Date> at);

    // Writes the finished intervals (once, for good), replaces the provisional records with the
    // open intervals, replaces the timer checkpoint and writes the finished sessions, then the
    // snapshot's session in progress. The provisional records and the session in progress are
    // kept beside the timer checkpoint, apart from the indexed history, so that a checkpoint
    // with nothing finished rewrites one page. On any failure nothing is changed.
    void checkpoint(const std::vector<ActivityInterval> &finished,
                    const std::vector<ActivityInterval> &open,
                    const TimerSnapshot &snapshot,
                    const std::vector<FocusSession> &sessions);

    // The activity overlapping `window` (all of it without one) by more than an instant, whole
    // and sorted by start (records with equal starts in the order they were first written);
    // provisional records only when asked for.
    [[nodiscard]] std::vector<ActivityInterval> intervals(std::optional<DateInterval> window,
                                                          bool includeProvisional);

    // The sessions that started before the end of one of the windows and had not ended before
    // its start (all of them without a list; none for an empty list), in storage order, the
    // session in progress last unless it was stored before. Each window is read on its own, so
    // that a window far back costs what one near today does. One record that cannot be read
    // fails the whole call.
    [[nodiscard]] std::vector<FocusSession>
    sessions(const std::optional<std::vector<DateInterval>> &windows);

    // Removes the history inside `range` (everything without one): activity is cut at its
    // edges, sessions that overlap it are removed whole, and the timer checkpoint always goes.
    // On any failure nothing is changed.
    void clear(std::optional<DateInterval> range);

private:
    HistoryStore(SqliteDatabase db, std::filesystem::path file, bool previousRunEndedUncleanly);

    // Throws the damage found by verifyIntegrity, if any.
    void refuseIfDamaged() const;

    SqliteDatabase m_db;
    // The stored identities read so far, by their number. A number's texts never change while
    // it is in use; clearing everything frees the numbers and empties this too. The intervals
    // read share these copies.
    std::vector<std::optional<SharedIdentity>> m_identities; // by number, for small numbers
    std::unordered_map<std::int64_t, std::optional<SharedIdentity>> m_farIdentities;
    std::filesystem::path m_file; // empty in memory
    bool m_previousRunEndedUncleanly = false;
    // Set by verifyIntegrity on another thread; shared so that the flag survives a move.
    std::shared_ptr<std::atomic<bool>> m_damaged;
};

} // namespace ombrel
