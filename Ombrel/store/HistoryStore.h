#pragma once

#include "ActivityInterval.h"
#include "Date.h"
#include "FocusSession.h"
#include "TimerSnapshot.h"
#include "store/SqliteDatabase.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ombrel {

// The local history: activity intervals, finished and running sessions and the one timer
// checkpoint, in one SQLite file (or in memory for preview). Every write runs in one transaction,
// so it lands whole or not at all. Used from one thread only. Every failure is thrown as an
// Error whose description the user can read.
class HistoryStore
{
public:
    // The store of this user (see locateFile), or, in preview, a fresh one held only in memory.
    [[nodiscard]] static HistoryStore open(bool preview);
    // The store in `file`, made when the file does not exist yet (its folder must exist). A file
    // that is not a history store, or is damaged, is refused and left as it was.
    [[nodiscard]] static HistoryStore openFile(const std::filesystem::path &file);

    // The folder of this user's data files: $XDG_DATA_HOME when it is set to an absolute path,
    // else ~/.local/share.
    [[nodiscard]] static std::filesystem::path dataHome();
    // The store file under `dataHome`: "Drovik/history.store" when that file exists (it is used
    // where it is), else "Ombrel/history.store". Creates `dataHome` and the chosen folder when
    // missing, private to the user.
    [[nodiscard]] static std::filesystem::path locateFile(const std::filesystem::path &dataHome);

    // Settles the records left open by the previous run: with `at`, those starting at or after it
    // are removed and the others end at the latest there; all become permanent. Returns the
    // stored timer snapshot, if any. On any failure nothing is changed.
    [[nodiscard]] std::optional<TimerSnapshot> recover(std::optional<Date> at);

    // Writes the finished intervals (once, for good), replaces the provisional records with the
    // open intervals, replaces the timer checkpoint and writes the finished sessions, then the
    // snapshot's session in progress. On any failure nothing is changed.
    void checkpoint(const std::vector<ActivityInterval> &finished,
                    const std::vector<ActivityInterval> &open,
                    const TimerSnapshot &snapshot,
                    const std::vector<FocusSession> &sessions);

    // The activity overlapping `window` (all of it without one) by more than an instant, whole
    // and sorted by start; provisional records only when asked for.
    [[nodiscard]] std::vector<ActivityInterval> intervals(std::optional<DateInterval> window,
                                                          bool includeProvisional);

    // The sessions that started before the end of one of the windows and had not ended before
    // its start (all of them without a list; none for an empty list), in storage order. One
    // record that cannot be read fails the whole call.
    [[nodiscard]] std::vector<FocusSession>
    sessions(const std::optional<std::vector<DateInterval>> &windows);

    // Removes the history inside `range` (everything without one): activity is cut at its
    // edges, sessions that overlap it are removed whole, and the timer checkpoint always goes.
    // On any failure nothing is changed.
    void clear(std::optional<DateInterval> range);

private:
    explicit HistoryStore(SqliteDatabase db);

    SqliteDatabase m_db;
    // Sessions decoded by the last session query, by their exact payload bytes. Decoding is a
    // function of the bytes alone, so a hit is the same session; a payload that does not decode
    // is never held, so it fails every query that reads it.
    std::unordered_map<std::string, FocusSession> m_decodedSessions;
};

} // namespace ombrel
