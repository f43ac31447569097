#include "HistoryStore.h"

#include "ActivityRecord.h"
#include "HistoryStoreFile.h"
#include "HistoryStoreSchema.h"
#include "Json.h"
#include "SessionRecord.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "StoreError.h"
#include "StoredForms.h"
#include "TimerCheckpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace ombrel {

namespace fs = std::filesystem;

namespace {

constexpr Date kDistantFuture = std::numeric_limits<Date>::infinity();

// Identities are numbered from 1 on, so nearly all numbers index the store's vector of them.
constexpr std::int64_t kDenseIdentities = 1 << 16;

// Inserting an interval whose identifier is stored already replaces that record in place: it
// keeps its sequence number, and with it its place among records of equal start.
constexpr const char *kUpsertActivity =
    "INSERT INTO activity_record (start_at, seq, end_at, identity, id) "
    "VALUES (?3, ?5, ?4, ?2, ?1) ON CONFLICT (id) DO UPDATE SET identity = excluded.identity, "
    "start_at = excluded.start_at, end_at = excluded.end_at";

// A session keeps the start date it was first written with; only its fields, and the end that
// mirrors them, are rewritten. A payload kept from an earlier version goes.
constexpr const char *kUpsertSession =
    "INSERT INTO session_record (id, started_at, ended_at, fields, payload) "
    "VALUES (?1, ?2, ?3, ?4, NULL) "
    "ON CONFLICT (id) DO UPDATE SET ended_at = excluded.ended_at, fields = excluded.fields, "
    "payload = NULL";

// Rewriting a row of the checkpoint state changes its payload only, so its key's index is left
// alone: a checkpoint with nothing new writes the one page these rows share.
constexpr const char *kPutState = "INSERT INTO checkpoint_state (key, payload) VALUES (?1, ?2) "
                                  "ON CONFLICT (key) DO UPDATE SET payload = excluded.payload";

constexpr const char *kSessionColumns = "rowid, started_at, ended_at, fields, payload";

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

Date endOrDistantFuture(const FocusSession &session)
{
    return session.endedAt ? *session.endedAt : kDistantFuture;
}

// The session of a row read with kSessionColumns: from its compact fields, or from the payload
// an earlier version left, which then decodes as JSON (or fails the read, as it always did).
FocusSession sessionOfRow(const SqliteStatement &row)
{
    if (!row.isNull(4))
        return schema::decodeJsonSession(row.columnBlobView(4));
    return stored::decodeSession(row.columnBlobView(3));
}

// Whether `session` reaches into one of `windows`: it started before the window's end and had
// not ended before its start.
bool reaches(const FocusSession &session, const std::vector<DateInterval> &windows)
{
    return std::any_of(windows.begin(), windows.end(), [&](const DateInterval &window) {
        return session.startedAt < window.end && endOrDistantFuture(session) >= window.start;
    });
}

// One row of the checkpoint state, if it is there.
std::optional<std::string> stateRow(SqliteDatabase &db, std::string_view key)
{
    SqliteStatement read = db.prepare("SELECT payload FROM checkpoint_state WHERE key = ?1");
    read.bindText(1, key);
    if (!read.step())
        return std::nullopt;
    return read.columnBlob(0);
}

void putState(SqliteDatabase &db, std::string_view key, std::string_view payload)
{
    db.prepare(kPutState).bindText(1, key).bindBlob(2, payload).run();
}

stored::Bounds boundsOf(SqliteDatabase &db)
{
    std::optional<std::string> row = stateRow(db, schema::kBoundsKey);
    return row ? stored::decodeBounds(*row) : stored::Bounds{};
}

std::vector<ActivityRecord> openActivityOf(SqliteDatabase &db)
{
    std::optional<std::string> row = stateRow(db, schema::kOpenActivityKey);
    return row ? stored::decodeOpenActivity(*row) : std::vector<ActivityRecord>{};
}

std::optional<FocusSession> runningSessionOf(SqliteDatabase &db)
{
    std::optional<std::string> row = stateRow(db, schema::kRunningSessionKey);
    if (!row || row->empty())
        return std::nullopt;
    return stored::decodeSession(*row);
}

constexpr const char *kFindIdentity = "SELECT rowid FROM activity_identity WHERE bundle_id = ?1 "
                                      "AND app_name = ?2 AND domain IS ?3";
constexpr const char *kAddIdentity =
    "INSERT INTO activity_identity (bundle_id, app_name, domain) VALUES (?1, ?2, ?3) "
    "RETURNING rowid";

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

// Writes activity records for good, each under a new sequence number, inside the caller's
// transaction; `bounds` follows.
class ActivityWriter
{
public:
    ActivityWriter(SqliteDatabase &db, stored::Bounds &bounds)
        : m_insert(db.prepare(kUpsertActivity))
        , m_find(db.prepare(kFindIdentity))
        , m_add(db.prepare(kAddIdentity))
        , m_bounds(bounds)
    {}

    void write(const ActivityRecord &record)
    {
        write(record.id, identityOf(m_find, m_add, record), record.start, record.end);
    }

    void write(const Uuid &id, std::int64_t identity, Date start, Date end)
    {
        m_insert.bindBlob(1, idBytes(id))
            .bind(2, identity)
            .bind(3, start)
            .bind(4, end)
            .bind(5, m_bounds.nextSequence++);
        m_insert.run();
        m_bounds.longestActivity = std::max(m_bounds.longestActivity, end - start);
    }

private:
    SqliteStatement m_insert;
    SqliteStatement m_find;
    SqliteStatement m_add;
    stored::Bounds &m_bounds;
};

// The lowest start that a record overlapping a window starting at `windowStart` can have: no
// record is longer than the longest one stored. The margin covers the rounding of the lengths.
Date lowestOverlappingStart(const stored::Bounds &bounds, Date windowStart)
{
    double length = bounds.longestActivity;
    double margin = 1.0 + (std::abs(windowStart) + length) * 1e-9;
    return windowStart - length - margin;
}

// The latest end a finished session reaching into a window that ends at `windowEnd` can have.
Date latestReachingEnd(const stored::Bounds &bounds, Date windowEnd)
{
    double length = bounds.longestSession;
    double margin = 1.0 + (std::abs(windowEnd) + length) * 1e-9;
    return windowEnd + length + margin;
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
    SqliteDatabase db = historyfile::connect({}, SqliteDatabase::Access::memory);
    schema::createSchema(db);
    return HistoryStore(std::move(db), {}, false);
}

HistoryStore HistoryStore::open(const platform::HistoryLocation &location)
{
    historyfile::Opened opened = historyfile::open(location);
    return HistoryStore(
        std::move(opened.db), std::move(opened.file), opened.previousRunEndedUncleanly);
}

void HistoryStore::refuseIfDamaged() const
{
    if (m_damaged->load())
        throw StoreError(historyfile::damagedDescription(m_file));
}

void HistoryStore::verifyIntegrity() const
{
    if (m_file.empty())
        return;
    if (!historyfile::isSound(m_file)) {
        m_damaged->store(true);
        throw StoreError(historyfile::damagedDescription(m_file));
    }
}

void HistoryStore::foldLog() const
{
    if (m_file.empty())
        return;
    refuseIfDamaged();
    SqliteDatabase db = historyfile::connect(m_file, SqliteDatabase::Access::readWrite);
    db.execute("PRAGMA synchronous = FULL");
    db.checkpointLog();
}

std::optional<TimerSnapshot> HistoryStore::recover(std::optional<Date> at)
{
    refuseIfDamaged();
    if (at)
        requireFinite(*at, "the recovery date");
    SqliteTransaction transaction(m_db);
    std::vector<ActivityRecord> open = openActivityOf(m_db);
    if (!open.empty()) {
        stored::Bounds bounds = boundsOf(m_db);
        ActivityWriter writer(m_db, bounds);
        for (ActivityRecord &record : open) {
            if (at && record.start >= *at)
                continue;
            if (at)
                record.end = std::min(record.end, *at);
            writer.write(record);
        }
        putState(m_db, schema::kOpenActivityKey, stored::encodeOpenActivity({}));
        putState(m_db, schema::kBoundsKey, stored::encodeBounds(bounds));
    }

    std::optional<TimerSnapshot> snapshot;
    if (std::optional<std::string> payload = stateRow(m_db, schema::kTimerKey))
        snapshot = TimerSnapshot::fromJson(json::parse(*payload));
    transaction.commit();
    return snapshot;
}

void HistoryStore::checkpoint(const std::vector<ActivityInterval> &finished,
                              const std::vector<ActivityInterval> &open,
                              const TimerSnapshot &snapshot,
                              const std::vector<FocusSession> &sessions)
{
    refuseIfDamaged();
    // Everything is encoded before the transaction starts. The running session is kept with the
    // snapshot, apart from the finished ones, and wins over an older copy in the list when read.
    std::vector<ActivityRecord> done;
    done.reserve(finished.size());
    for (const ActivityInterval &interval : finished)
        done.emplace_back(interval, false);
    std::vector<ActivityRecord> provisional;
    provisional.reserve(open.size());
    for (const ActivityInterval &interval : open)
        provisional.emplace_back(interval, true);
    for (const auto *list : {&done, &provisional})
        for (const ActivityRecord &record : *list) {
            requireFinite(record.start, "an activity start");
            requireFinite(record.end, "an activity end");
        }
    TimerCheckpoint timer(json::dump(snapshot.toJson()));
    const std::string openBytes = stored::encodeOpenActivity(provisional);
    // The snapshot's JSON holds the running session, so a session that cannot be written has
    // been refused by now; each finished one is refused by its record's JSON in the same way.
    std::string runningBytes;
    if (snapshot.session)
        runningBytes = stored::encodeSession(*snapshot.session);
    struct Finished
    {
        SessionRecord record;
        std::string fields;
    };
    std::vector<Finished> records;
    records.reserve(sessions.size());
    for (const FocusSession &session : sessions)
        records.push_back({SessionRecord(session), stored::encodeSession(session)});

    SqliteTransaction transaction(m_db);
    const stored::Bounds before = boundsOf(m_db);
    stored::Bounds bounds = before;
    if (!done.empty()) {
        ActivityWriter writer(m_db, bounds);
        for (const ActivityRecord &record : done)
            writer.write(record);
    }
    putState(m_db, schema::kOpenActivityKey, openBytes);
    putState(m_db, timer.key, timer.payload);
    putState(m_db, schema::kRunningSessionKey, runningBytes);
    if (!records.empty()) {
        SqliteStatement upsertSession = m_db.prepare(kUpsertSession);
        for (const Finished &finishedSession : records) {
            const SessionRecord &record = finishedSession.record;
            upsertSession.bindBlob(1, idBytes(record.id))
                .bind(2, record.startedAt)
                .bind(3, record.endedAt)
                .bindBlob(4, finishedSession.fields)
                .run();
        }
        for (const FocusSession &session : sessions)
            if (session.endedAt)
                bounds.longestSession =
                    std::max(bounds.longestSession, *session.endedAt - session.startedAt);
    }
    if (bounds != before)
        putState(m_db, schema::kBoundsKey, stored::encodeBounds(bounds));
    transaction.commit();
}

std::vector<ActivityInterval> HistoryStore::intervals(std::optional<DateInterval> window,
                                                      bool includeProvisional)
{
    // The table is kept in the order of starts and, for equal starts, of first writing, so a
    // window's rows come in one run, already sorted.
    std::optional<SqliteStatement> readIdentity;
    std::vector<ActivityInterval> result;
    if (m_identities.empty()) {
        // The first read after opening takes the first identities in one run instead of one
        // search each; a history rarely has more, and any beyond are looked up as they come.
        SqliteStatement first =
            m_db.prepare("SELECT rowid, bundle_id, app_name, domain FROM activity_identity "
                         "WHERE rowid < ?1 ORDER BY rowid LIMIT 4096");
        first.bind(1, std::int64_t{kDenseIdentities});
        m_identities.resize(1);
        while (first.step()) {
            const auto index = static_cast<std::size_t>(first.columnInt64(0));
            std::optional<std::string> domain;
            if (!first.isNull(3))
                domain = first.columnText(3);
            if (m_identities.size() <= index)
                m_identities.resize(index + 1);
            m_identities[index].emplace(
                ActivityIdentity{first.columnText(1), first.columnText(2), std::move(domain)});
        }
    }
    // Rows of one identity tend to follow each other.
    std::int64_t lastIdentity = -1;
    const SharedIdentity *last = nullptr;
    const auto identityOfNumber = [&](std::int64_t identity) -> const SharedIdentity & {
        if (last && identity == lastIdentity)
            return *last;
        std::optional<SharedIdentity> *slot = nullptr;
        if (identity > 0 && identity < kDenseIdentities) {
            const auto index = static_cast<std::size_t>(identity);
            if (m_identities.size() <= index)
                m_identities.resize(index + 1);
            slot = &m_identities[index];
        } else {
            slot = &m_farIdentities[identity];
        }
        if (!*slot) {
            if (!readIdentity)
                readIdentity.emplace(m_db.prepare(
                    "SELECT bundle_id, app_name, domain FROM activity_identity WHERE rowid = ?1"));
            readIdentity->bind(1, identity);
            if (!readIdentity->step())
                throw DecodingError("A history record has an identity that cannot be read.");
            std::optional<std::string> domain;
            if (!readIdentity->isNull(2))
                domain = readIdentity->columnText(2);
            slot->emplace(ActivityIdentity{
                readIdentity->columnText(0), readIdentity->columnText(1), std::move(domain)});
            readIdentity->run();
        }
        lastIdentity = identity;
        last = &**slot;
        return **slot;
    };
    const auto take = [&](SqliteStatement &rows) {
        while (rows.step())
            result.push_back(
                ActivityInterval{idFromBytes(rows.columnBlobView(3)),
                                 identityOfNumber(rows.columnInt64(2)),
                                 TimeSpan(rows.columnDouble(0), rows.columnDouble(1))});
    };
    constexpr const char *kRows = "SELECT start_at, end_at, identity, id FROM activity_record ";
    if (!window) {
        SqliteStatement all = m_db.prepare(std::string(kRows) + "ORDER BY start_at, seq");
        take(all);
    } else {
        // The records starting before the window, or at its start, reach into it only when they
        // end after its start; those starting inside it all do. Read in two runs, so that only
        // the first compares the ends.
        SqliteStatement before = m_db.prepare(
            std::string(kRows) +
            "WHERE start_at >= ?1 AND start_at <= ?2 AND end_at > ?2 ORDER BY start_at, seq");
        before.bind(1, lowestOverlappingStart(boundsOf(m_db), window->start))
            .bind(2, window->start);
        take(before);
        SqliteStatement inside = m_db.prepare(
            std::string(kRows) + "WHERE start_at > ?1 AND start_at < ?2 ORDER BY start_at, seq");
        inside.bind(1, window->start).bind(2, window->end);
        take(inside);
    }
    if (!includeProvisional)
        return result;

    // The open records were written after every stored one, so at equal starts they come last,
    // in the order of their list.
    std::vector<ActivityInterval> open;
    for (const ActivityRecord &record : openActivityOf(m_db))
        if (!window || (record.start < window->end && record.end > window->start))
            open.push_back(record.interval());
    if (open.empty())
        return result;
    const auto byStart = [](const ActivityInterval &x, const ActivityInterval &y) {
        return x.span.start < y.span.start;
    };
    std::stable_sort(open.begin(), open.end(), byStart);
    const std::size_t stored = result.size();
    result.insert(result.end(), open.begin(), open.end());
    std::inplace_merge(result.begin(),
                       result.begin() + static_cast<std::ptrdiff_t>(stored),
                       result.end(),
                       byStart);
    return result;
}

std::vector<FocusSession>
HistoryStore::sessions(const std::optional<std::vector<DateInterval>> &windows)
{
    if (windows && windows->empty())
        return {};

    // Storage order is the order in which the sessions were first written (their rowids).
    std::map<std::int64_t, std::optional<FocusSession>> found;
    const auto take = [&](SqliteStatement &rows) {
        while (rows.step()) {
            auto [it, added] = found.try_emplace(rows.columnInt64(0));
            if (!added)
                continue;
            FocusSession session = sessionOfRow(rows);
            if (!windows || reaches(session, *windows))
                it->second = std::move(session);
        }
    };
    std::optional<Date> latestEnd;
    if (!windows) {
        SqliteStatement all = m_db.prepare(std::string("SELECT ") + kSessionColumns +
                                           " FROM session_record ORDER BY rowid");
        take(all);
    } else {
        for (const DateInterval &window : *windows)
            latestEnd = latestEnd ? std::max(*latestEnd, window.end) : window.end;
        // Each window on its own: the finished sessions that reach into it end after its start
        // and at most the longest session after its end, so only those are read. The open ones
        // (and payloads that never decoded) hold the distant future and are read once. The
        // stored start narrows by the start the session was first written with.
        const stored::Bounds bounds = boundsOf(m_db);
        SqliteStatement finished =
            m_db.prepare(std::string("SELECT ") + kSessionColumns +
                         " FROM session_record INDEXED BY session_record_by_end "
                         "WHERE ended_at >= ?1 AND ended_at < ?2 AND started_at < ?3");
        for (const DateInterval &window : *windows) {
            finished.bind(1, window.start)
                .bind(2, std::min(latestReachingEnd(bounds, window.end), kDistantFuture))
                .bind(3, *latestEnd);
            take(finished);
            finished.reset();
        }
        SqliteStatement open = m_db.prepare(std::string("SELECT ") + kSessionColumns +
                                            " FROM session_record INDEXED BY session_record_by_end "
                                            "WHERE ended_at = ?1 AND started_at < ?2");
        open.bind(1, kDistantFuture).bind(2, *latestEnd);
        take(open);
    }

    std::vector<FocusSession> result;
    result.reserve(found.size() + 1);
    for (auto &[rowid, session] : found)
        if (session)
            result.push_back(std::move(*session));
    // The running session, kept with the timer, replaces its copy in place or comes last.
    if (std::optional<FocusSession> running = runningSessionOf(m_db)) {
        auto copy = std::find_if(result.begin(), result.end(), [&](const FocusSession &s) {
            return s.id == running->id;
        });
        const bool shown =
            !windows || (running->startedAt < *latestEnd && reaches(*running, *windows));
        if (copy != result.end()) {
            if (shown)
                *copy = std::move(*running);
            else
                result.erase(copy);
        } else if (shown) {
            result.push_back(std::move(*running));
        }
    }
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
                     "DELETE FROM session_record; DELETE FROM checkpoint_state");
        // The identities' numbers are free again.
        m_identities.clear();
        m_farIdentities.clear();
        transaction.commit();
        return;
    }
    const DateInterval cut = *range;
    stored::Bounds bounds = boundsOf(m_db);

    // Activity: only records overlapping the range change. They are read first and changed
    // afterwards, so the changes never disturb the reading.
    struct Overlap
    {
        Uuid id;
        std::int64_t identity;
        Date start;
        Date end;
    };
    std::vector<Overlap> overlaps;
    {
        SqliteStatement read =
            m_db.prepare("SELECT id, identity, start_at, end_at FROM activity_record WHERE "
                         "start_at >= ?1 AND start_at < ?2 AND end_at > ?3");
        read.bind(1, lowestOverlappingStart(bounds, cut.start)).bind(2, cut.end).bind(3, cut.start);
        while (read.step())
            overlaps.push_back({idFromBytes(read.columnBlobView(0)),
                                read.columnInt64(1),
                                read.columnDouble(2),
                                read.columnDouble(3)});
    }
    ActivityWriter writer(m_db, bounds);
    SqliteStatement setEnd = m_db.prepare("UPDATE activity_record SET end_at = ?2 WHERE id = ?1");
    SqliteStatement setStart =
        m_db.prepare("UPDATE activity_record SET start_at = ?2 WHERE id = ?1");
    SqliteStatement remove = m_db.prepare("DELETE FROM activity_record WHERE id = ?1");
    for (const Overlap &overlap : overlaps) {
        const std::string id = idBytes(overlap.id);
        if (overlap.start < cut.start && overlap.end > cut.end) {
            // The tail: a new, permanent record of the same identity.
            writer.write(Uuid::random(), overlap.identity, cut.end, overlap.end);
            setEnd.bindBlob(1, id).bind(2, cut.start).run();
        } else if (overlap.start < cut.start) {
            setEnd.bindBlob(1, id).bind(2, cut.start).run();
        } else if (overlap.end > cut.end) {
            setStart.bindBlob(1, id).bind(2, cut.end).run();
        } else {
            remove.bindBlob(1, id).run();
        }
    }
    // The open records are cut alike; they stay open, but a tail is a new, permanent record.
    std::vector<ActivityRecord> open;
    for (ActivityRecord record : openActivityOf(m_db)) {
        if (record.end <= cut.start || record.start >= cut.end) {
            open.push_back(std::move(record));
        } else if (record.start < cut.start) {
            if (record.end > cut.end) {
                ActivityRecord tail = record;
                tail.id = Uuid::random();
                tail.start = cut.end;
                tail.provisional = false;
                writer.write(tail);
            }
            record.end = cut.start;
            open.push_back(std::move(record));
        } else if (record.end > cut.end) {
            record.start = cut.end;
            open.push_back(std::move(record));
        }
    }
    putState(m_db, schema::kOpenActivityKey, stored::encodeOpenActivity(open));

    // Sessions are removed whole. Every one that may overlap the range is decoded: one that
    // cannot be judged is not deleted, and the whole call fails instead. The stored end mirrors
    // the session's (the distant future for one that never decoded), so only the sessions ending
    // after the range's start, and at most the longest session after its end, are read.
    const auto overlapsCut = [&](const FocusSession &session) {
        return session.startedAt < cut.end && endOrDistantFuture(session) > cut.start;
    };
    std::vector<std::int64_t> doomed;
    {
        SqliteStatement read = m_db.prepare(std::string("SELECT ") + kSessionColumns +
                                            " FROM session_record WHERE (ended_at > ?1 AND "
                                            "ended_at < ?2) OR ended_at = ?3");
        read.bind(1, cut.start)
            .bind(2, std::min(latestReachingEnd(bounds, cut.end), kDistantFuture))
            .bind(3, kDistantFuture);
        while (read.step())
            if (overlapsCut(sessionOfRow(read)))
                doomed.push_back(read.columnInt64(0));
    }
    SqliteStatement removeSession = m_db.prepare("DELETE FROM session_record WHERE rowid = ?1");
    for (std::int64_t rowid : doomed)
        removeSession.bind(1, rowid).run();
    // The running session is judged like the others; the timer's checkpoint always goes.
    if (std::optional<FocusSession> running = runningSessionOf(m_db);
        running && overlapsCut(*running))
        putState(m_db, schema::kRunningSessionKey, "");
    m_db.prepare("DELETE FROM checkpoint_state WHERE key = ?1")
        .bindText(1, schema::kTimerKey)
        .run();
    putState(m_db, schema::kBoundsKey, stored::encodeBounds(bounds));
    transaction.commit();
}

} // namespace ombrel
