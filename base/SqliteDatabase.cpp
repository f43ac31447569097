#include "SqliteDatabase.h"

#include "SqliteStatement.h"
#include "StoreError.h"

#include <sqlite3.h>

#include <utility>

namespace ombrel {

std::string SqliteDatabase::describe(std::string_view context, sqlite3 *db, int code)
{
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(context) + " (" + reason + ", code " + std::to_string(code) + ").";
}

SqliteDatabase::SqliteDatabase(const std::string &path, Access access, SqliteWording wording)
    : m_wording(std::make_shared<const SqliteWording>(std::move(wording)))
{
    // SQLITE_OPEN_CREATE only when asked for: a caller that decides itself whether a file is
    // new must not find a path that went missing silently become an empty store.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    std::string name = path;
    switch (access) {
    case Access::readOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::readWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Access::create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Access::memory:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY;
        name = ":memory:";
        break;
    }
    int code = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        std::string message = describe(
            access == Access::memory ? m_wording->contents + " could not be opened"
                                     : m_wording->file + " \"" + path + "\" could not be opened",
            m_db,
            code);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw StoreError(message);
    }
    // READWRITE quietly falls back to read-only for a write-protected file; every later save
    // would then fail, so refuse now.
    if (access != Access::readOnly && sqlite3_db_readonly(m_db, "main") == 1) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw StoreError(m_wording->file + " \"" + path + "\" could not be opened for writing.");
    }
    // No schema tricks: the file's schema may not write to itself or run code of its own.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteDatabase::~SqliteDatabase()
{
    // Every statement is finalized by its owner first; should one still be alive, the connection
    // is closed as soon as it goes instead of staying open for good.
    if (m_db)
        sqlite3_close_v2(m_db);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_wording(std::move(other.m_wording))
{}

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept
{
    if (this != &other) {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_wording = std::move(other.m_wording);
    }
    return *this;
}

void SqliteDatabase::execute(const char *sql)
{
    int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(m_wording->contents + " could not be written", code);
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    sqlite3_stmt *statement = nullptr;
    int code =
        sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        fail(m_wording->contents + " could not be read", code);
    return SqliteStatement(m_db, statement, m_wording);
}

void SqliteDatabase::checkpointLog()
{
    int code = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means that another connection is folding the log right now.
    if (code != SQLITE_OK && code != SQLITE_BUSY)
        fail(m_wording->log, code);
}

void SqliteDatabase::keepLogOnClose()
{
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool SqliteDatabase::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

std::int64_t SqliteDatabase::changes() const
{
    return sqlite3_changes64(m_db);
}

void SqliteDatabase::fail(std::string_view context, int code) const
{
    throw StoreError(describe(context, m_db, code));
}

} // namespace ombrel
