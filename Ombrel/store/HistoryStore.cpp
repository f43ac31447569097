#include "HistoryStore.h"

#include "ActivityRecord.h"
#include "Json.h"
#include "SessionRecord.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "StoreError.h"
#include "TimerCheckpoint.h"
#include "platform/linux/UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <tuple>

namespace ombrel {

namespace fs = std::filesystem;

namespace {

// Marks a database file as ours ("Ombr"), so that another program's database is never taken for
// a store.
constexpr std::int64_t kApplicationId = 0x4F6D6272;
// Schema version 1.0.0.
constexpr std::int64_t kSchemaVersion = 1;

// Dates are REAL columns holding the stored Date exactly; identifiers are their 16 bytes.
// The index on the length lets a window query bound the start from below as well.
constexpr const char *kSchema = R"sql(
CREATE TABLE activity_record (
  id BLOB NOT NULL UNIQUE,
  bundle_id TEXT NOT NULL,
  app_name TEXT NOT NULL,
  domain TEXT,
  start_at REAL NOT NULL,
  end_at REAL NOT NULL,
  provisional INTEGER NOT NULL
) STRICT;
CREATE INDEX activity_record_by_start ON activity_record (start_at);
CREATE INDEX activity_record_by_length ON activity_record (end_at - start_at);
CREATE INDEX activity_record_provisional ON activity_record (provisional) WHERE provisional = 1;
CREATE TABLE session_record (
  id BLOB NOT NULL UNIQUE,
  started_at REAL NOT NULL,
  payload BLOB NOT NULL
) STRICT;
CREATE INDEX session_record_by_start ON session_record (started_at);
CREATE TABLE timer_checkpoint (
  key TEXT NOT NULL UNIQUE,
  payload BLOB NOT NULL
) STRICT;
)sql";

constexpr const char *kActivityColumns =
    "id, bundle_id, app_name, domain, start_at, end_at, provisional";

// Inserting an interval whose identifier is stored already replaces that record in place.
constexpr const char *kUpsertActivity =
    "INSERT INTO activity_record (id, bundle_id, app_name, domain, start_at, end_at, "
    "provisional) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (id) DO UPDATE SET "
    "bundle_id = excluded.bundle_id, app_name = excluded.app_name, domain = excluded.domain, "
    "start_at = excluded.start_at, end_at = excluded.end_at, "
    "provisional = excluded.provisional";

// A session keeps the start date it was first written with; only its payload is rewritten.
constexpr const char *kUpsertSession =
    "INSERT INTO session_record (id, started_at, payload) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (id) DO UPDATE SET payload = excluded.payload";

constexpr const char *kUpsertCheckpoint =
    "INSERT INTO timer_checkpoint (key, payload) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET payload = excluded.payload";

std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::string quoted(const fs::path &path)
{
    return "\"" + path.string() + "\"";
}

std::string idBytes(const Uuid &id)
{
    const Uuid::Bytes &bytes = id.bytes();
    return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

Uuid idFromBytes(const std::string &bytes)
{
    Uuid::Bytes raw{};
    if (bytes.size() != raw.size())
        throw DecodingError("A history record has an identifier that cannot be read.");
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    return Uuid(raw);
}

void requireFinite(double value, const char *what)
{
    if (!std::isfinite(value))
        throw EncodingError(std::string("The history could not be written: ") + what +
                            " is not a finite date.");
}

void requireFinite(const DateInterval &interval, const char *what)
{
    requireFinite(interval.start, what);
    requireFinite(interval.end, what);
}

std::int64_t singleInteger(SqliteDatabase &db, const char *sql)
{
    SqliteStatement statement = db.prepare(sql);
    if (!statement.step())
        throw StoreError("The history file could not be read.");
    return statement.columnInt64(0);
}

using SchemaEntry = std::tuple<std::string, std::string, std::string, std::string>;

std::vector<SchemaEntry> schemaOf(SqliteDatabase &db)
{
    std::vector<SchemaEntry> entries;
    SqliteStatement statement =
        db.prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (statement.step())
        entries.emplace_back(statement.columnText(0),
                             statement.columnText(1),
                             statement.columnText(2),
                             statement.columnText(3));
    return entries;
}

void createSchema(SqliteDatabase &db)
{
    SqliteTransaction transaction(db);
    // Checked again under the write lock: a database that gained content meanwhile is not ours.
    if (singleInteger(db, "SELECT count(*) FROM sqlite_schema") != 0)
        throw StoreError("The history file is not empty and was left as it is.");
    db.execute(kSchema);
    db.execute(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    db.execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    transaction.commit();
}

// The schema exactly as this version creates it, to compare a file's schema with.
const std::vector<SchemaEntry> &expectedSchema()
{
    static const std::vector<SchemaEntry> schema = [] {
        SqliteDatabase db("", SqliteDatabase::Access::memory);
        createSchema(db);
        return schemaOf(db);
    }();
    return schema;
}

// What makes an existing, non-empty file other than a sound store of this schema version, or
// none. It is read through a read-only connection, so that nothing about a file that turns out
// to be foreign or damaged can be changed by looking at it.
std::optional<std::string> problemWith(const fs::path &file)
{
    SqliteDatabase db(file.string(), SqliteDatabase::Access::readOnly);
    if (singleInteger(db, "PRAGMA application_id") != kApplicationId)
        return "is not a history store of this application";
    std::int64_t version = singleInteger(db, "PRAGMA user_version");
    if (version != kSchemaVersion)
        return "has the unknown version " + std::to_string(version);
    if (schemaOf(db) != expectedSchema())
        return "has an unexpected layout";
    SqliteStatement check = db.prepare("PRAGMA quick_check");
    if (!check.step() || check.columnText(0) != "ok")
        return "is damaged";
    return std::nullopt;
}

void verifyStoreFile(const fs::path &file)
{
    std::optional<std::string> problem;
    try {
        problem = problemWith(file);
    } catch (const StoreError &error) {
        // The engine could not read it at all: not a database, or damaged beyond reading.
        throw StoreError(std::string(error.what()) + " The file " + quoted(file) +
                         " was left as it is.");
    }
    if (problem)
        throw StoreError("The history file " + quoted(file) + " " + *problem +
                         ". It was left as it is.");
}

// Whether `file` is new (missing or empty). A missing file is made here, empty and private to
// the user; anything at the path that cannot be examined or is not a file is an error, never
// taken as absent.
bool prepareFile(const fs::path &file)
{
    struct stat info
    {
    };
    if (::stat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            throw StoreError("The history file " + quoted(file) + " is not a regular file.");
        return info.st_size == 0;
    }
    int error = errno;
    if (error != ENOENT)
        throw StoreError("The history file " + quoted(file) + " could not be examined (" +
                         systemReason(error) + ").");
    // A link to a missing file may point to a disk that is not there yet: never make the store
    // elsewhere in its place.
    if (::lstat(file.c_str(), &info) == 0)
        throw StoreError("The history file " + quoted(file) +
                         " is a link to a missing file. It was left as it is.");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = errno;
        throw StoreError("The history file " + quoted(file) + " could not be created (" +
                         systemReason(error) + ").");
    }
    ::close(fd);
    return true;
}

// Makes `folder` and any missing parent, each private to the user. An existing folder is left
// as it is.
void makeFolders(const fs::path &folder)
{
    fs::path failedAt;
    if (std::error_code error = platform::makePrivateFolders(folder, failedAt))
        throw StoreError("The folder " + quoted(failedAt) + " could not be created (" +
                         error.message() + ").");
}

// Whether anything exists at `path`. Only "no such file" counts as absent; a path that cannot be
// examined is an error, so that a legacy store is never passed over because of it. A link counts
// even when its target is missing.
bool somethingAt(const fs::path &path)
{
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return false;
    if (error)
        throw StoreError("The history file " + quoted(path) + " could not be examined (" +
                         error.message() + ").");
    return true;
}

void bindActivity(SqliteStatement &statement, const ActivityRecord &record)
{
    statement.bindBlob(1, idBytes(record.id))
        .bindText(2, record.bundleID)
        .bindText(3, record.appName);
    if (record.domain)
        statement.bindText(4, *record.domain);
    else
        statement.bindNull(4);
    statement.bind(5, record.start).bind(6, record.end).bind(7, std::int64_t{record.provisional});
}

ActivityRecord readActivity(const SqliteStatement &statement, int first)
{
    ActivityRecord record;
    record.id = idFromBytes(statement.columnBlob(first));
    record.bundleID = statement.columnText(first + 1);
    record.appName = statement.columnText(first + 2);
    if (!statement.isNull(first + 3))
        record.domain = statement.columnText(first + 3);
    record.start = statement.columnDouble(first + 4);
    record.end = statement.columnDouble(first + 5);
    record.provisional = statement.columnInt64(first + 6) != 0;
    return record;
}

FocusSession decodeSession(const std::string &payload)
{
    return FocusSession::fromJson(json::parse(payload));
}

Date endOrDistantFuture(const FocusSession &session)
{
    return session.endedAt ? *session.endedAt : std::numeric_limits<Date>::infinity();
}

// The lowest start that a record overlapping a window starting at `windowStart` can have: no
// record is longer than the longest one stored. The margin covers the rounding of the lengths.
std::optional<Date> lowestOverlappingStart(SqliteDatabase &db, Date windowStart)
{
    SqliteStatement longest = db.prepare("SELECT max(end_at - start_at) FROM activity_record");
    if (!longest.step() || longest.isNull(0))
        return std::nullopt;
    double length = std::max(0.0, longest.columnDouble(0));
    double margin = 1.0 + (std::abs(windowStart) + length) * 1e-9;
    return windowStart - length - margin;
}

} // namespace

HistoryStore::HistoryStore(SqliteDatabase db)
    : m_db(std::move(db))
{}

fs::path HistoryStore::dataHome()
{
    if (std::optional<fs::path> folder = platform::baseFolder("XDG_DATA_HOME", ".local/share"))
        return *folder;
    throw StoreError("The home folder could not be found.");
}

fs::path HistoryStore::locateFile(const fs::path &home)
{
    makeFolders(home);
    fs::path legacy = home / "Drovik" / "history.store";
    if (somethingAt(legacy))
        return legacy;
    // A legacy folder linked to a place that is missing (a disk not mounted yet) may hold the
    // user's history, so no fresh store is made elsewhere instead.
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(legacy.parent_path(), ignored)) &&
        !somethingAt(legacy.parent_path() / "."))
        throw StoreError("The history folder " + quoted(legacy.parent_path()) +
                         " is a link to a folder that is not there. It was left as it is.");
    fs::path folder = home / "Ombrel";
    makeFolders(folder);
    return folder / "history.store";
}

HistoryStore HistoryStore::open(bool preview)
{
    if (preview) {
        SqliteDatabase db("", SqliteDatabase::Access::memory);
        createSchema(db);
        return HistoryStore(std::move(db));
    }
    return openFile(locateFile(dataHome()));
}

HistoryStore HistoryStore::openFile(const fs::path &file)
{
    bool fresh = prepareFile(file);
    if (!fresh)
        verifyStoreFile(file);
    SqliteDatabase db(file.string(), SqliteDatabase::Access::readWrite);
    // A commit is on disk once it returns; checkpoints are seconds apart, so the cost is small.
    // The journal mode is set before the first schema is written, so that a crash during that
    // first write leaves a write-ahead log, which a read-only check can still read, and never
    // a pending rollback journal.
    SqliteStatement journal = db.prepare("PRAGMA journal_mode = WAL");
    journal.run();
    db.execute("PRAGMA synchronous = FULL");
    db.execute("PRAGMA busy_timeout = 1000");
    if (fresh)
        createSchema(db);
    return HistoryStore(std::move(db));
}

std::optional<TimerSnapshot> HistoryStore::recover(std::optional<Date> at)
{
    if (at)
        requireFinite(*at, "the recovery date");
    SqliteTransaction transaction(m_db);
    if (at) {
        m_db.prepare("DELETE FROM activity_record WHERE provisional = 1 AND start_at >= ?1")
            .bind(1, *at)
            .run();
        m_db.prepare("UPDATE activity_record SET end_at = ?1 WHERE provisional = 1 AND end_at > ?1")
            .bind(1, *at)
            .run();
    }
    m_db.prepare("UPDATE activity_record SET provisional = 0 WHERE provisional = 1").run();

    std::optional<TimerSnapshot> snapshot;
    SqliteStatement read = m_db.prepare("SELECT payload FROM timer_checkpoint WHERE key = ?1");
    read.bindText(1, TimerCheckpoint::kKey);
    if (read.step())
        snapshot = TimerSnapshot::fromJson(json::parse(read.columnBlob(0)));
    transaction.commit();
    return snapshot;
}

void HistoryStore::checkpoint(const std::vector<ActivityInterval> &finished,
                              const std::vector<ActivityInterval> &open,
                              const TimerSnapshot &snapshot,
                              const std::vector<FocusSession> &sessions)
{
    // Everything is encoded before the transaction starts; the running session goes last so that
    // its state wins over an older copy in the list.
    std::vector<ActivityRecord> activity;
    activity.reserve(finished.size() + open.size());
    for (const ActivityInterval &interval : finished)
        activity.emplace_back(interval, false);
    for (const ActivityInterval &interval : open)
        activity.emplace_back(interval, true);
    for (const ActivityRecord &record : activity) {
        requireFinite(record.start, "an activity start");
        requireFinite(record.end, "an activity end");
    }
    TimerCheckpoint timer(json::dump(snapshot.toJson()));
    std::vector<SessionRecord> records(sessions.begin(), sessions.end());
    if (snapshot.session)
        records.emplace_back(*snapshot.session);

    SqliteTransaction transaction(m_db);
    m_db.prepare("DELETE FROM activity_record WHERE provisional = 1").run();
    SqliteStatement insertActivity = m_db.prepare(kUpsertActivity);
    for (const ActivityRecord &record : activity) {
        bindActivity(insertActivity, record);
        insertActivity.run();
    }
    m_db.prepare(kUpsertCheckpoint).bindText(1, timer.key).bindBlob(2, timer.payload).run();
    SqliteStatement upsertSession = m_db.prepare(kUpsertSession);
    for (const SessionRecord &record : records) {
        upsertSession.bindBlob(1, idBytes(record.id))
            .bind(2, record.startedAt)
            .bindBlob(3, record.payload)
            .run();
    }
    transaction.commit();
}

std::vector<ActivityInterval> HistoryStore::intervals(std::optional<DateInterval> window,
                                                      bool includeProvisional)
{
    std::string sql = std::string("SELECT ") + kActivityColumns + " FROM activity_record";
    std::optional<Date> lowest;
    if (window) {
        lowest = lowestOverlappingStart(m_db, window->start);
        if (!lowest)
            return {};
        sql += " WHERE start_at >= ?1 AND start_at < ?2 AND end_at > ?3";
    }
    if (!includeProvisional)
        sql += window ? " AND provisional = 0" : " WHERE provisional = 0";

    SqliteStatement statement = m_db.prepare(sql);
    if (window)
        statement.bind(1, *lowest).bind(2, window->end).bind(3, window->start);
    std::vector<ActivityInterval> result;
    while (statement.step())
        result.push_back(readActivity(statement, 0).interval());
    std::stable_sort(
        result.begin(), result.end(), [](const ActivityInterval &a, const ActivityInterval &b) {
            return a.span.start < b.span.start;
        });
    return result;
}

std::vector<FocusSession>
HistoryStore::sessions(const std::optional<std::vector<DateInterval>> &windows)
{
    std::optional<Date> latestEnd;
    if (windows)
        for (const DateInterval &window : *windows)
            latestEnd = latestEnd ? std::max(*latestEnd, window.end) : window.end;

    // Storage order is the order in which the sessions were first written.
    SqliteStatement statement =
        m_db.prepare(latestEnd ? "SELECT payload FROM session_record WHERE started_at < ?1 "
                                 "ORDER BY rowid"
                               : "SELECT payload FROM session_record ORDER BY rowid");
    if (latestEnd)
        statement.bind(1, *latestEnd);
    // The history views ask again after every checkpoint, and almost every payload is unchanged
    // since the last time; only the sessions read now are kept for the next query.
    std::unordered_map<std::string, FocusSession> decoded;
    decoded.reserve(m_decodedSessions.size() + 16);
    std::vector<FocusSession> result;
    while (statement.step()) {
        std::string payload = statement.columnBlob(0);
        auto known = m_decodedSessions.find(payload);
        FocusSession session =
            known != m_decodedSessions.end() ? known->second : decodeSession(payload);
        decoded.emplace(std::move(payload), session);
        bool keep = !windows ||
                    std::any_of(windows->begin(), windows->end(), [&](const DateInterval &window) {
                        return session.startedAt < window.end &&
                               endOrDistantFuture(session) >= window.start;
                    });
        if (keep)
            result.push_back(std::move(session));
    }
    m_decodedSessions = std::move(decoded);
    return result;
}

void HistoryStore::clear(std::optional<DateInterval> range)
{
    if (range)
        requireFinite(*range, "the range to delete");
    SqliteTransaction transaction(m_db);
    if (!range) {
        // Deleting everything reads nothing, so a record that cannot be decoded cannot block it.
        m_db.execute("DELETE FROM activity_record; DELETE FROM session_record; "
                     "DELETE FROM timer_checkpoint");
        transaction.commit();
        return;
    }
    const DateInterval cut = *range;

    // Activity: only records overlapping the range change. They are read first and changed
    // afterwards, so the changes never disturb the reading.
    struct Overlap
    {
        std::int64_t rowid;
        ActivityRecord record;
    };
    std::vector<Overlap> overlaps;
    if (std::optional<Date> lowest = lowestOverlappingStart(m_db, cut.start)) {
        SqliteStatement read = m_db.prepare(std::string("SELECT rowid, ") + kActivityColumns +
                                            " FROM activity_record WHERE start_at >= ?1 AND "
                                            "start_at < ?2 AND end_at > ?3");
        read.bind(1, *lowest).bind(2, cut.end).bind(3, cut.start);
        while (read.step())
            overlaps.push_back({read.columnInt64(0), readActivity(read, 1)});
    }
    SqliteStatement insert = m_db.prepare(kUpsertActivity);
    SqliteStatement setEnd =
        m_db.prepare("UPDATE activity_record SET end_at = ?2 WHERE rowid = ?1");
    SqliteStatement setStart =
        m_db.prepare("UPDATE activity_record SET start_at = ?2 WHERE rowid = ?1");
    SqliteStatement remove = m_db.prepare("DELETE FROM activity_record WHERE rowid = ?1");
    for (const Overlap &overlap : overlaps) {
        const ActivityRecord &record = overlap.record;
        if (record.start < cut.start && record.end > cut.end) {
            ActivityRecord tail = record;
            tail.id = Uuid::random();
            tail.start = cut.end;
            tail.provisional = false;
            bindActivity(insert, tail);
            insert.run();
            setEnd.bind(1, overlap.rowid).bind(2, cut.start).run();
        } else if (record.start < cut.start) {
            setEnd.bind(1, overlap.rowid).bind(2, cut.start).run();
        } else if (record.end > cut.end) {
            setStart.bind(1, overlap.rowid).bind(2, cut.end).run();
        } else {
            remove.bind(1, overlap.rowid).run();
        }
    }

    // Sessions are removed whole. Every one is decoded: one that cannot be judged is not
    // deleted, and the whole call fails instead.
    std::vector<std::int64_t> doomed;
    {
        SqliteStatement read = m_db.prepare("SELECT rowid, payload FROM session_record");
        while (read.step()) {
            FocusSession session = decodeSession(read.columnBlob(1));
            if (session.startedAt < cut.end && endOrDistantFuture(session) > cut.start)
                doomed.push_back(read.columnInt64(0));
        }
    }
    SqliteStatement removeSession = m_db.prepare("DELETE FROM session_record WHERE rowid = ?1");
    for (std::int64_t rowid : doomed)
        removeSession.bind(1, rowid).run();

    m_db.execute("DELETE FROM timer_checkpoint");
    transaction.commit();
}

} // namespace ombrel
