/*
 * Wraps one prepared SQLite statement, from binding its values through stepping over rows to
 * reading columns. A caller binds, then either calls run() for a statement without rows, or calls
 * step() until it returns false and reads the columns after each true. Errors from binding and
 * stepping become a StoreError worded through SqliteDatabase::describe, while column reads report
 * none. The connection is only borrowed, so it must outlive this object, which finalizes the
 * statement itself.
 */
#include "SqliteStatement.h"

#include "SqliteDatabase.h"
#include "StoreError.h"

#include <sqlite3.h>

#include <utility>

namespace ombrel {

SqliteStatement::SqliteStatement(sqlite3 *db,
                                 sqlite3_stmt *statement,
                                 std::shared_ptr<const SqliteWording> wording)
    : m_db(db)
    , m_statement(statement)
    , m_wording(std::move(wording))
{}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null pointer does nothing, which is what a moved-from object relies on.
    sqlite3_finalize(m_statement);
}

// The source gives up its pointer, or both destructors would finalize the same statement.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db)
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_wording(other.m_wording)
{}

// Suits only calls that succeed with SQLITE_OK. step() can't use it, since SQLITE_ROW and
// SQLITE_DONE would throw here.
void SqliteStatement::check(int code, std::string_view context) const
{
    if (code != SQLITE_OK)
        throw StoreError(SqliteDatabase::describe(context, m_db, code));
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value), "A value could not be stored");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_statement, index, value), "A value could not be stored");
    return *this;
}

SqliteStatement &SqliteStatement::bindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may end
    // right after it. The explicit size means the text needs no terminator.
    check(sqlite3_bind_text64(
              m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "A text could not be stored");
    return *this;
}

SqliteStatement &SqliteStatement::bindBlob(int index, std::string_view bytes)
{
    // A zero-length blob must stay a blob, not become NULL: give it a valid pointer.
    const char *data = bytes.empty() ? "" : bytes.data();
    check(sqlite3_bind_blob64(m_statement, index, data, bytes.size(), SQLITE_TRANSIENT),
          "A value could not be stored");
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_statement, index), "A value could not be stored");
    return *this;
}

bool SqliteStatement::step()
{
    int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // sqlite3_step reports the primary code; the connection holds the extended one.
    throw StoreError(SqliteDatabase::describe(m_wording->contents + " could not be read or written",
                                              m_db,
                                              sqlite3_extended_errcode(m_db)));
}

void SqliteStatement::run()
{
    while (step()) {
    }
    // Ready for the next values at once: binding to a finished statement is refused.
    sqlite3_reset(m_statement);
}

void SqliteStatement::reset()
{
    // The result is ignored because it repeats the error of the last step, which step() has
    // already thrown.
    sqlite3_reset(m_statement);
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the column as another type: after a conversion SQLite leaves the
    // reported type undefined.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

double SqliteStatement::columnDouble(int column) const
{
    // NULL reads as 0.0, so only isNull() tells it from a stored zero.
    return sqlite3_column_double(m_statement, column);
}

std::int64_t SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::columnText(int column) const
{
    return std::string(columnTextView(column));
}

std::string SqliteStatement::columnBlob(int column) const
{
    return std::string(columnBlobView(column));
}

std::string_view SqliteStatement::columnTextView(int column) const
{
    // The pointer first, then the size: asking for the size first could convert the value
    // afterwards and leave a stale length.
    const unsigned char *text = sqlite3_column_text(m_statement, column);
    int size = sqlite3_column_bytes(m_statement, column);
    if (!text)
        return {};
    return std::string_view(reinterpret_cast<const char *>(text), static_cast<std::size_t>(size));
}

std::string_view SqliteStatement::columnBlobView(int column) const
{
    const void *data = sqlite3_column_blob(m_statement, column);
    int size = sqlite3_column_bytes(m_statement, column);
    // A zero-length blob also comes back as a null pointer, so it and NULL both give an empty
    // view; isNull() tells them apart.
    if (!data)
        return {};
    return std::string_view(static_cast<const char *>(data), static_cast<std::size_t>(size));
}

} // namespace ombrel
