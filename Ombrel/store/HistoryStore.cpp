#include "HistoryStore.h"

#include "ActivityRecord.h"
#include "Json.h"
#include "SessionRecord.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "StoreError.h"
#include "TimerCheckpoint.h"
#include "platform/HistoryLocation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>

namespace ombrel {

namespace fs = std::filesystem;

namespace {

// Marks a database file as ours ("Ombr"), so that another program's database is never taken for
// a store.
constexpr std::int64_t kApplicationId = 0x4F6D6272;
// The schema's version. Every change of the layout adds a step to kMigrations and bumps this, so
// that the files of earlier versions are brought up to date in place and never refused.
constexpr std::int64_t kSchemaVersion = 2;

// The first version of the layout. A new store is made with it and then taken through every
// migration, so that a new file and a migrated one have exactly the same layout.
// Dates are REAL columns holding the stored Date exactly; identifiers are their 16 bytes.
// The index on the length lets a window query bound the start from below as well.
constexpr const char *kFirstSchema = R"sql(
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

// Inserting an interval whose identifier is stored already replaces that record in place.
constexpr const char *kUpsertActivity =
    "INSERT INTO activity_record (id, identity, start_at, end_at, provisional) "
    "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (id) DO UPDATE SET identity = excluded.identity, "
    "start_at = excluded.start_at, end_at = excluded.end_at, provisional = excluded.provisional";

// A session keeps the start date it was first written with; only its payload, and the end that
// mirrors it, are rewritten.
constexpr const char *kUpsertSession =
    "INSERT INTO session_record (id, started_at, payload, ended_at) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (id) DO UPDATE SET payload = excluded.payload, ended_at = excluded.ended_at";

constexpr const char *kUpsertCheckpoint =
    "INSERT INTO timer_checkpoint (key, payload) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET payload = excluded.payload";

std::string quoted(const fs::path &path)
{
    return "\"" + path.string() + "\"";
}

std::string idBytes(const Uuid &id)
{
    const Uuid::Bytes &bytes = id.bytes();
    return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

Uuid idFromBytes(std::string_view bytes)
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

FocusSession decodeSession(std::string_view payload)
{
    return FocusSession::fromJson(json::parse(payload));
}

Date endOrDistantFuture(const FocusSession &session)
{
    return session.endedAt ? *session.endedAt : std::numeric_limits<Date>::infinity();
}

// Version 2: every session also holds its end, so that a query for recent windows finds its
// sessions through an index on the end instead of reading every session since history began.
// The start's index goes, since the end's bounds every window query. A payload that does not
// decode gets the distant future, so that every query that could reach it still reads it and
// fails as before.
void addSessionEnds(SqliteDatabase &db)
{
    db.execute("ALTER TABLE session_record ADD COLUMN ended_at REAL; "
               "DROP INDEX session_record_by_start");
    std::vector<std::pair<std::int64_t, Date>> ends;
    {
        SqliteStatement read = db.prepare("SELECT rowid, payload FROM session_record");
        while (read.step()) {
            Date end = std::numeric_limits<Date>::infinity();
            try {
                end = endOrDistantFuture(decodeSession(read.columnBlobView(1)));
            } catch (const DecodingError &) {
                // Kept as the distant future; see above.
            }
            ends.emplace_back(read.columnInt64(0), end);
        }
    }
    SqliteStatement write = db.prepare("UPDATE session_record SET ended_at = ?2 WHERE rowid = ?1");
    for (const auto &[rowid, end] : ends)
        write.bind(1, rowid).bind(2, end).run();
    db.execute("CREATE INDEX session_record_by_end ON session_record (ended_at)");
}

// Also version 2: an activity record refers to its identity (bundle identifier, name and domain,
// stored once each) instead of holding the three texts, so that a window's rows are a third of
// the size to read. The records keep their rowids, and with them the order of equal starts.
void shareIdentities(SqliteDatabase &db)
{
    db.execute(R"sql(
CREATE TABLE activity_identity (
  bundle_id TEXT NOT NULL,
  app_name TEXT NOT NULL,
  domain TEXT
) STRICT;
CREATE INDEX activity_identity_by_texts ON activity_identity (bundle_id, app_name, domain);
INSERT INTO activity_identity (bundle_id, app_name, domain)
  SELECT DISTINCT bundle_id, app_name, domain FROM activity_record;
CREATE TABLE activity_span (
  id BLOB NOT NULL UNIQUE,
  identity INTEGER NOT NULL,
  start_at REAL NOT NULL,
  end_at REAL NOT NULL,
  provisional INTEGER NOT NULL
) STRICT;
INSERT INTO activity_span (rowid, id, identity, start_at, end_at, provisional)
  SELECT a.rowid, a.id, i.rowid, a.start_at, a.end_at, a.provisional
  FROM activity_record AS a JOIN activity_identity AS i
    ON i.bundle_id = a.bundle_id AND i.app_name = a.app_name AND i.domain IS a.domain
  ORDER BY a.rowid;
DROP TABLE activity_record;
ALTER TABLE activity_span RENAME TO activity_record;
CREATE INDEX activity_record_by_start ON activity_record (start_at);
CREATE INDEX activity_record_by_length ON activity_record (end_at - start_at);
CREATE INDEX activity_record_provisional ON activity_record (provisional) WHERE provisional = 1;
)sql");
}

void migrateToVersionTwo(SqliteDatabase &db)
{
    addSessionEnds(db);
    shareIdentities(db);
}

// The steps from each version to the next: kMigrations[v - 1] takes version v to v + 1.
using Migration = void (*)(SqliteDatabase &);
constexpr Migration kMigrations[] = {migrateToVersionTwo};
static_assert(std::size(kMigrations) == kSchemaVersion - 1);

// Takes a store of version `from` to `to`, inside the caller's transaction.
void migrate(SqliteDatabase &db, std::int64_t from, std::int64_t to)
{
    for (std::int64_t version = from; version < to; ++version)
        kMigrations[version - 1](db);
    db.execute(("PRAGMA user_version = " + std::to_string(to)).c_str());
}

// Makes the store of version `version` in an empty database, in one transaction.
void createSchema(SqliteDatabase &db, std::int64_t version = kSchemaVersion)
{
    SqliteTransaction transaction(db);
    // Checked again under the write lock: a database that gained content meanwhile is not ours.
    if (singleInteger(db, "SELECT count(*) FROM sqlite_schema") != 0)
        throw StoreError("The history file is not empty and was left as it is.");
    db.execute(kFirstSchema);
    db.execute(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    migrate(db, 1, version);
    transaction.commit();
}

// The schema exactly as version `version` has it, to compare a file's schema with.
const std::vector<SchemaEntry> &expectedSchema(std::int64_t version)
{
    static const std::vector<std::vector<SchemaEntry>> schemas = [] {
        std::vector<std::vector<SchemaEntry>> all;
        for (std::int64_t v = 1; v <= kSchemaVersion; ++v) {
            SqliteDatabase db("", SqliteDatabase::Access::memory);
            createSchema(db, v);
            all.push_back(schemaOf(db));
        }
        return all;
    }();
    return schemas[static_cast<std::size_t>(version - 1)];
}

// What an existing, non-empty file turned out to be.
struct Examined
{
    // A file that the engine made but whose first schema write never committed: nothing in it,
    // so it is made a store like an empty file.
    bool unfinished = false;
    std::int64_t version = kSchemaVersion;
};

// What makes an existing, non-empty file other than a sound store of this or an earlier schema
// version. Only the header and the schema are read, so that this costs the same for any length
// of history. It is read through a read-only connection, so that nothing about a file that
// turns out to be foreign or damaged can be changed by looking at it.
std::variant<Examined, std::string> examine(const fs::path &file)
{
    SqliteDatabase db(file.string(), SqliteDatabase::Access::readOnly);
    std::int64_t id = singleInteger(db, "PRAGMA application_id");
    std::int64_t version = singleInteger(db, "PRAGMA user_version");
    if (id == 0 && version == 0 && singleInteger(db, "SELECT count(*) FROM sqlite_schema") == 0)
        return Examined{true, 0};
    if (id != kApplicationId)
        return std::string("is not a history store of this application");
    if (version < 1 || version > kSchemaVersion)
        return "has the unknown version " + std::to_string(version);
    if (schemaOf(db) != expectedSchema(version))
        return std::string("has an unexpected layout");
    return Examined{false, version};
}

Examined verifyStoreFile(const fs::path &file)
{
    std::variant<Examined, std::string> found;
    try {
        found = examine(file);
    } catch (const StoreError &error) {
        // The engine could not read it at all: not a database, or damaged beyond reading.
        throw StoreError(std::string(error.what()) + " The file " + quoted(file) +
                         " was left as it is.");
    }
    if (const std::string *problem = std::get_if<std::string>(&found))
        throw StoreError("The history file " + quoted(file) + " " + *problem +
                         ". It was left as it is.");
    return std::get<Examined>(found);
}

std::string damagedDescription(const fs::path &file)
{
    return "The history file " + quoted(file) + " is damaged. It was left as it is.";
}

// Whether the write-ahead log of `file` is there with something in it: the last connection to
// close removes it, so it is left only by a process that ended without closing the store, or
// by one that has it open right now.
bool logLeftBehind(const fs::path &file)
{
    std::error_code error;
    std::uintmax_t size = fs::file_size(file.string() + "-wal", error);
    return !error && size > 0;
}

// Settings of the writing connection. A commit is on disk once it returns; checkpoints are
// seconds apart, so the cost is small. The journal mode is set before the first schema is
// written, so that a crash during that first write leaves a write-ahead log, which a read-only
// check can still read, and never a pending rollback journal. The log is never folded into the
// file by a commit (see HistoryStore::foldLog).
void configureWriter(SqliteDatabase &db, const fs::path &file)
{
    SqliteStatement journal = db.prepare("PRAGMA journal_mode = WAL");
    if (!journal.step() || journal.columnText(0) != "wal")
        throw StoreError("The history file " + quoted(file) +
                         " could not be switched to its write-ahead log. It was left as it is.");
    journal.run();
    db.execute("PRAGMA synchronous = FULL");
    db.execute("PRAGMA busy_timeout = 1000");
    db.execute("PRAGMA wal_autocheckpoint = 0");
    // Room for the pages of a report's two months and their indexes, so that the views, which
    // ask again after every checkpoint, read them from memory.
    db.execute("PRAGMA cache_size = -16384");
}

// The stored identity of `record`, added when there is none yet. Inside the caller's
// transaction, so a rolled-back write leaves no identity behind either.
std::int64_t identityOf(SqliteStatement &find, SqliteStatement &add, const ActivityRecord &record)
{
    find.bindText(1, record.bundleID).bindText(2, record.appName);
    if (record.domain)
        find.bindText(3, *record.domain);
    else
        find.bindNull(3);
    if (find.step()) {
        std::int64_t found = find.columnInt64(0);
        find.run();
        return found;
    }
    find.run();
    add.bindText(1, record.bundleID).bindText(2, record.appName);
    if (record.domain)
        add.bindText(3, *record.domain);
    else
        add.bindNull(3);
    if (!add.step())
        throw StoreError("The history could not be written (an identity was not stored).");
    std::int64_t added = add.columnInt64(0);
    add.run();
    return added;
}

constexpr const char *kFindIdentity = "SELECT rowid FROM activity_identity WHERE bundle_id = ?1 "
                                      "AND app_name = ?2 AND domain IS ?3";
constexpr const char *kAddIdentity =
    "INSERT INTO activity_identity (bundle_id, app_name, domain) VALUES (?1, ?2, ?3) "
    "RETURNING rowid";

void bindActivity(SqliteStatement &statement,
                  const Uuid &id,
                  std::int64_t identity,
                  Date start,
                  Date end,
                  bool provisional)
{
    statement.bindBlob(1, idBytes(id))
        .bind(2, identity)
        .bind(3, start)
        .bind(4, end)
        .bind(5, std::int64_t{provisional});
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

HistoryStore::HistoryStore(SqliteDatabase db, fs::path file, bool previousRunEndedUncleanly)
    : m_db(std::move(db))
    , m_file(std::move(file))
    , m_previousRunEndedUncleanly(previousRunEndedUncleanly)
    , m_damaged(std::make_shared<std::atomic<bool>>(false))
{}

HistoryStore::~HistoryStore()
{
    if (foundDamaged())
        m_db.keepLogOnClose();
}

HistoryStore HistoryStore::openInMemory()
{
    SqliteDatabase db("", SqliteDatabase::Access::memory);
    createSchema(db);
    return HistoryStore(std::move(db), {}, false);
}

HistoryStore HistoryStore::open(const platform::HistoryLocation &location)
{
    platform::HistoryLocation::StoreFile found;
    try {
        found = location.prepare();
    } catch (const StoreError &) {
        throw;
    } catch (const Error &error) {
        throw StoreError(error.what());
    }
    const fs::path &file = found.path;
    // Said before the engine tries, since its own words for it name neither the file nor what
    // is in the way.
    if (std::optional<std::string> problem = location.writeProblem(file))
        throw StoreError("The history file " + quoted(file) + " cannot be written (" + *problem +
                         "). It was left as it is.");
    const bool uncleanly = logLeftBehind(file);
    Examined examined;
    if (!found.fresh)
        examined = verifyStoreFile(file);

    SqliteDatabase db(file.string(), SqliteDatabase::Access::readWrite);
    configureWriter(db, file);
    if (found.fresh || examined.unfinished) {
        createSchema(db);
    } else if (examined.version < kSchemaVersion) {
        SqliteTransaction transaction(db);
        // Checked again under the write lock: another process may have migrated it meanwhile.
        std::int64_t version = singleInteger(db, "PRAGMA user_version");
        if (version < kSchemaVersion) {
            if (version != examined.version)
                throw StoreError("The history file " + quoted(file) +
                                 " changed while it was being opened. It was left as it is.");
            migrate(db, version, kSchemaVersion);
        }
        transaction.commit();
    }
    return HistoryStore(std::move(db), file, uncleanly && !found.fresh);
}

void HistoryStore::refuseIfDamaged() const
{
    if (m_damaged->load())
        throw StoreError(damagedDescription(m_file));
}

void HistoryStore::verifyIntegrity() const
{
    if (m_file.empty())
        return;
    bool sound = false;
    try {
        SqliteDatabase db(m_file.string(), SqliteDatabase::Access::readOnly);
        db.execute("PRAGMA busy_timeout = 1000");
        SqliteStatement check = db.prepare("PRAGMA integrity_check(1)");
        sound = check.step() && check.columnText(0) == "ok";
    } catch (const StoreError &error) {
        // A file that cannot even be read through is damaged too, unless it is only busy.
        if (std::string(error.what()).find("database is locked") != std::string::npos)
            throw;
    }
    if (!sound) {
        m_damaged->store(true);
        throw StoreError(damagedDescription(m_file));
    }
}

void HistoryStore::foldLog() const
{
    if (m_file.empty())
        return;
    refuseIfDamaged();
    SqliteDatabase db(m_file.string(), SqliteDatabase::Access::readWrite);
    db.execute("PRAGMA synchronous = FULL");
    db.checkpointLog();
}

std::optional<TimerSnapshot> HistoryStore::recover(std::optional<Date> at)
{
    refuseIfDamaged();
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
    refuseIfDamaged();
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
    SqliteStatement findIdentity = m_db.prepare(kFindIdentity);
    SqliteStatement addIdentity = m_db.prepare(kAddIdentity);
    for (const ActivityRecord &record : activity) {
        bindActivity(insertActivity,
                     record.id,
                     identityOf(findIdentity, addIdentity, record),
                     record.start,
                     record.end,
                     record.provisional);
        insertActivity.run();
    }
    m_db.prepare(kUpsertCheckpoint).bindText(1, timer.key).bindBlob(2, timer.payload).run();
    SqliteStatement upsertSession = m_db.prepare(kUpsertSession);
    for (const SessionRecord &record : records) {
        upsertSession.bindBlob(1, idBytes(record.id))
            .bind(2, record.startedAt)
            .bindBlob(3, record.payload)
            .bind(4, record.endedAt)
            .run();
    }
    transaction.commit();
}

std::vector<ActivityInterval> HistoryStore::intervals(std::optional<DateInterval> window,
                                                      bool includeProvisional)
{
    // The index on the start hands the rows over sorted by start and, for equal starts, by
    // rowid, the order in which they were first written; nothing is sorted afterwards.
    std::string sql = "SELECT id, identity, start_at, end_at FROM activity_record "
                      "INDEXED BY activity_record_by_start";
    std::optional<Date> lowest;
    if (window) {
        lowest = lowestOverlappingStart(m_db, window->start);
        if (!lowest)
            return {};
        sql += " WHERE start_at >= ?1 AND start_at < ?2 AND end_at > ?3";
    }
    if (!includeProvisional)
        sql += window ? " AND provisional = 0" : " WHERE provisional = 0";
    sql += " ORDER BY start_at, rowid";

    SqliteStatement statement = m_db.prepare(sql);
    if (window)
        statement.bind(1, *lowest).bind(2, window->end).bind(3, window->start);
    std::optional<SqliteStatement> readIdentity;
    std::vector<ActivityInterval> result;
    if (window) {
        // The rows by their start alone, from the index: room for them all at once.
        SqliteStatement count =
            m_db.prepare("SELECT count(*) FROM activity_record INDEXED BY activity_record_by_start "
                         "WHERE start_at >= ?1 AND start_at < ?2");
        count.bind(1, *lowest).bind(2, window->end);
        if (count.step())
            result.reserve(static_cast<std::size_t>(count.columnInt64(0)));
    }
    while (statement.step()) {
        std::int64_t identity = statement.columnInt64(1);
        auto known = m_identities.find(identity);
        if (known == m_identities.end()) {
            if (!readIdentity)
                readIdentity.emplace(m_db.prepare(
                    "SELECT bundle_id, app_name, domain FROM activity_identity WHERE rowid = ?1"));
            readIdentity->bind(1, identity);
            if (!readIdentity->step())
                throw DecodingError("A history record has an identity that cannot be read.");
            std::optional<std::string> domain;
            if (!readIdentity->isNull(2))
                domain = readIdentity->columnText(2);
            known = m_identities
                        .emplace(identity,
                                 ActivityIdentity{readIdentity->columnText(0),
                                                  readIdentity->columnText(1),
                                                  std::move(domain)})
                        .first;
            readIdentity->run();
        }
        result.push_back(
            ActivityInterval{idFromBytes(statement.columnBlobView(0)),
                             known->second,
                             TimeSpan(statement.columnDouble(2), statement.columnDouble(3))});
    }
    return result;
}

std::vector<FocusSession>
HistoryStore::sessions(const std::optional<std::vector<DateInterval>> &windows)
{
    if (windows && windows->empty())
        return {};
    std::optional<Date> latestEnd;
    std::optional<Date> earliestStart;
    if (windows)
        for (const DateInterval &window : *windows) {
            latestEnd = latestEnd ? std::max(*latestEnd, window.end) : window.end;
            earliestStart = earliestStart ? std::min(*earliestStart, window.start) : window.start;
        }

    // Storage order is the order in which the sessions were first written. The stored end
    // mirrors the payload's, so the sessions that ended before every window are passed over
    // unread; the stored start narrows by the start the session was first written with.
    SqliteStatement statement = m_db.prepare(
        windows ? "SELECT payload FROM session_record INDEXED BY session_record_by_end "
                  "WHERE ended_at >= ?1 AND started_at < ?2 ORDER BY rowid"
                : "SELECT payload FROM session_record ORDER BY rowid");
    if (windows)
        statement.bind(1, *earliestStart).bind(2, *latestEnd);
    // The history views ask again after every checkpoint, and almost every payload is unchanged
    // since the last time; only the sessions read now are kept for the next query.
    DecodedSessions decoded;
    decoded.reserve(m_decodedSessions.size() + 16);
    std::vector<FocusSession> result;
    while (statement.step()) {
        std::string_view payload = statement.columnBlobView(0);
        auto held = decoded.find(payload);
        if (held == decoded.end()) {
            if (auto known = m_decodedSessions.find(payload); known != m_decodedSessions.end())
                held = decoded.insert(m_decodedSessions.extract(known)).position;
            else
                held = decoded.emplace(std::string(payload), decodeSession(payload)).first;
        }
        const FocusSession &session = held->second;
        bool keep = !windows ||
                    std::any_of(windows->begin(), windows->end(), [&](const DateInterval &window) {
                        return session.startedAt < window.end &&
                               endOrDistantFuture(session) >= window.start;
                    });
        if (keep)
            result.push_back(session);
    }
    m_decodedSessions = std::move(decoded);
    return result;
}

void HistoryStore::clear(std::optional<DateInterval> range)
{
    refuseIfDamaged();
    if (range)
        requireFinite(*range, "the range to delete");
    SqliteTransaction transaction(m_db);
    if (!range) {
        // Deleting everything reads nothing, so a record that cannot be decoded cannot block it.
        m_db.execute("DELETE FROM activity_record; DELETE FROM activity_identity; "
                     "DELETE FROM session_record; DELETE FROM timer_checkpoint");
        // The identities' numbers are free again.
        m_identities.clear();
        transaction.commit();
        return;
    }
    const DateInterval cut = *range;

    // Activity: only records overlapping the range change. They are read first and changed
    // afterwards, so the changes never disturb the reading.
    struct Overlap
    {
        std::int64_t rowid;
        std::int64_t identity;
        Date start;
        Date end;
    };
    std::vector<Overlap> overlaps;
    if (std::optional<Date> lowest = lowestOverlappingStart(m_db, cut.start)) {
        SqliteStatement read =
            m_db.prepare("SELECT rowid, identity, start_at, end_at FROM activity_record WHERE "
                         "start_at >= ?1 AND start_at < ?2 AND end_at > ?3");
        read.bind(1, *lowest).bind(2, cut.end).bind(3, cut.start);
        while (read.step())
            overlaps.push_back({read.columnInt64(0),
                                read.columnInt64(1),
                                read.columnDouble(2),
                                read.columnDouble(3)});
    }
    SqliteStatement insert = m_db.prepare(kUpsertActivity);
    SqliteStatement setEnd =
        m_db.prepare("UPDATE activity_record SET end_at = ?2 WHERE rowid = ?1");
    SqliteStatement setStart =
        m_db.prepare("UPDATE activity_record SET start_at = ?2 WHERE rowid = ?1");
    SqliteStatement remove = m_db.prepare("DELETE FROM activity_record WHERE rowid = ?1");
    for (const Overlap &overlap : overlaps) {
        if (overlap.start < cut.start && overlap.end > cut.end) {
            // The tail: a new, permanent record of the same identity.
            bindActivity(insert, Uuid::random(), overlap.identity, cut.end, overlap.end, false);
            insert.run();
            setEnd.bind(1, overlap.rowid).bind(2, cut.start).run();
        } else if (overlap.start < cut.start) {
            setEnd.bind(1, overlap.rowid).bind(2, cut.start).run();
        } else if (overlap.end > cut.end) {
            setStart.bind(1, overlap.rowid).bind(2, cut.end).run();
        } else {
            remove.bind(1, overlap.rowid).run();
        }
    }

    // Sessions are removed whole. Every one that may overlap the range is decoded: one that
    // cannot be judged is not deleted, and the whole call fails instead. The stored end mirrors
    // the payload's (the distant future for one that never decoded), so a session it puts
    // before the range is left unread; it would be kept anyway.
    std::vector<std::int64_t> doomed;
    {
        SqliteStatement read =
            m_db.prepare("SELECT rowid, payload FROM session_record WHERE ended_at > ?1");
        read.bind(1, cut.start);
        while (read.step()) {
            FocusSession session = decodeSession(read.columnBlobView(1));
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
