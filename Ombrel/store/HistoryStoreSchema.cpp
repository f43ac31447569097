#include "HistoryStoreSchema.h"

#include "Json.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "StoreError.h"
#include "StoredForms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ombrel::schema {

namespace {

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

// The digest of each version's schema (schemaDigest), index version - 1. Opening compares a
// file's schema with these, instead of building every version to compare with.
constexpr std::uint64_t kSchemaDigests[] = {
    0x3a3c7480619ad402ULL,
    0x216f5e3fed545598ULL,
    0x2726550f724b0dccULL,
};
static_assert(std::size(kSchemaDigests) == kSchemaVersion);

constexpr Date kDistantFuture = std::numeric_limits<Date>::infinity();

std::int64_t singleInteger(SqliteDatabase &db, const char *sql)
{
    SqliteStatement statement = db.prepare(sql);
    if (!statement.step())
        throw StoreError("The history file could not be read.");
    return statement.columnInt64(0);
}

Date endOrDistantFuture(const FocusSession &session)
{
    return session.endedAt ? *session.endedAt : kDistantFuture;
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
            Date end = kDistantFuture;
            try {
                end = endOrDistantFuture(decodeJsonSession(read.columnBlobView(1)));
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

// Version 3, sessions: each is kept in the store's compact form (`fields`) instead of JSON, so
// that reading one costs a few copies. A payload that does not decode is kept as it was, in
// `payload`, with the distant future as its end, so that every query reaching it still fails.
// The rows keep their rowids, the order in which the sessions were first written.
void compactSessions(SqliteDatabase &db, stored::Bounds &bounds)
{
    db.execute(R"sql(
CREATE TABLE session_entry (
  id BLOB NOT NULL UNIQUE,
  started_at REAL NOT NULL,
  ended_at REAL NOT NULL,
  fields BLOB,
  payload BLOB
) STRICT;
)sql");
    SqliteStatement read =
        db.prepare("SELECT rowid, id, started_at, payload FROM session_record ORDER BY rowid");
    SqliteStatement write =
        db.prepare("INSERT INTO session_entry (rowid, id, started_at, ended_at, fields, payload) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    while (read.step()) {
        write.bind(1, read.columnInt64(0))
            .bindBlob(2, read.columnBlobView(1))
            .bind(3, read.columnDouble(2));
        try {
            FocusSession session = decodeJsonSession(read.columnBlobView(3));
            Date end = endOrDistantFuture(session);
            if (session.endedAt)
                bounds.longestSession =
                    std::max(bounds.longestSession, *session.endedAt - session.startedAt);
            write.bind(4, end).bindBlob(5, stored::encodeSession(session)).bindNull(6);
        } catch (const DecodingError &) {
            write.bind(4, kDistantFuture).bindNull(5).bindBlob(6, read.columnBlobView(3));
        }
        write.run();
    }
    db.execute(R"sql(
DROP TABLE session_record;
ALTER TABLE session_entry RENAME TO session_record;
CREATE INDEX session_record_by_end ON session_record (ended_at);
)sql");
}

// Version 3, activity: the records are kept in the order of their starts (a table without rowid
// keyed by start and sequence number), so that a window's rows are read in one run with nothing
// looked up per row. The sequence numbers are the old rowids, so equal starts keep their order.
// The provisional records leave the table for the checkpoint state, which each checkpoint
// replaces without touching the indexed history.
void orderActivityByStart(SqliteDatabase &db, stored::Bounds &bounds)
{
    std::vector<ActivityRecord> open;
    {
        SqliteStatement read = db.prepare(
            "SELECT a.id, i.bundle_id, i.app_name, i.domain, a.start_at, a.end_at "
            "FROM activity_record AS a JOIN activity_identity AS i ON i.rowid = a.identity "
            "WHERE a.provisional = 1 ORDER BY a.start_at, a.rowid");
        while (read.step()) {
            ActivityRecord record;
            std::string_view id = read.columnBlobView(0);
            Uuid::Bytes raw{};
            if (id.size() != raw.size())
                throw DecodingError("A history record has an identifier that cannot be read.");
            std::copy(id.begin(), id.end(), raw.begin());
            record.id = Uuid(raw);
            record.bundleID = read.columnText(1);
            record.appName = read.columnText(2);
            if (!read.isNull(3))
                record.domain = read.columnText(3);
            record.start = read.columnDouble(4);
            record.end = read.columnDouble(5);
            record.provisional = true;
            open.push_back(std::move(record));
        }
    }
    {
        SqliteStatement last = db.prepare("SELECT max(rowid), max(end_at - start_at) "
                                          "FROM activity_record WHERE provisional = 0");
        if (last.step()) {
            if (!last.isNull(0))
                bounds.nextSequence = last.columnInt64(0) + 1;
            if (!last.isNull(1))
                bounds.longestActivity = std::max(0.0, last.columnDouble(1));
        }
    }
    db.execute(R"sql(
CREATE TABLE activity_span (
  start_at REAL NOT NULL,
  seq INTEGER NOT NULL,
  end_at REAL NOT NULL,
  identity INTEGER NOT NULL,
  id BLOB NOT NULL UNIQUE,
  PRIMARY KEY (start_at, seq)
) STRICT, WITHOUT ROWID;
INSERT INTO activity_span (start_at, seq, end_at, identity, id)
  SELECT start_at, rowid, end_at, identity, id FROM activity_record WHERE provisional = 0
  ORDER BY start_at, rowid;
DROP TABLE activity_record;
ALTER TABLE activity_span RENAME TO activity_record;
CREATE TABLE checkpoint_state (
  key TEXT NOT NULL UNIQUE,
  payload BLOB NOT NULL
) STRICT;
INSERT INTO checkpoint_state (key, payload)
  SELECT key, payload FROM timer_checkpoint WHERE key = 'timer';
DROP TABLE timer_checkpoint;
)sql");
    db.prepare("INSERT INTO checkpoint_state (key, payload) VALUES (?1, ?2)")
        .bindText(1, kOpenActivityKey)
        .bindBlob(2, stored::encodeOpenActivity(open))
        .run();
}

void migrateToVersionThree(SqliteDatabase &db)
{
    stored::Bounds bounds;
    compactSessions(db, bounds);
    orderActivityByStart(db, bounds);
    db.prepare("INSERT INTO checkpoint_state (key, payload) VALUES (?1, ?2)")
        .bindText(1, kBoundsKey)
        .bindBlob(2, stored::encodeBounds(bounds))
        .run();
}

// The steps from each version to the next: kMigrations[v - 1] takes version v to v + 1.
using Migration = void (*)(SqliteDatabase &);
constexpr Migration kMigrations[] = {migrateToVersionTwo, migrateToVersionThree};
static_assert(std::size(kMigrations) == kSchemaVersion - 1);

} // namespace

FocusSession decodeJsonSession(std::string_view payload)
{
    return FocusSession::fromJson(json::parse(payload));
}

void migrate(SqliteDatabase &db, std::int64_t from, std::int64_t to)
{
    for (std::int64_t version = from; version < to; ++version)
        kMigrations[version - 1](db);
    db.execute(("PRAGMA user_version = " + std::to_string(to)).c_str());
}

void createSchema(SqliteDatabase &db, std::int64_t version)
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

std::uint64_t schemaDigest(SqliteDatabase &db)
{
    // FNV-1a over the entries in a fixed order, each field ended by a zero byte.
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    const auto add = [&](std::string_view text) {
        for (char c : text) {
            digest ^= static_cast<std::uint8_t>(c);
            digest *= 0x100000001b3ULL;
        }
        digest ^= 0;
        digest *= 0x100000001b3ULL;
    };
    SqliteStatement statement =
        db.prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (statement.step())
        for (int column = 0; column < 4; ++column)
            add(statement.columnTextView(column));
    return digest;
}

bool hasSchemaOf(SqliteDatabase &db, std::int64_t version)
{
    return version >= 1 && version <= kSchemaVersion &&
           schemaDigest(db) == kSchemaDigests[static_cast<std::size_t>(version - 1)];
}

} // namespace ombrel::schema
