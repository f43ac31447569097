#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ombrel {

class SqliteDatabase;
struct SqliteWording;

// One prepared statement. Values are always bound to its parameters (numbered from 1), never
// written into the SQL text. Columns are numbered from 0.
class SqliteStatement
{
public:
    // Made by SqliteDatabase::prepare; `wording` words a failed step.
    SqliteStatement(sqlite3 *db,
                    sqlite3_stmt *statement,
                    std::shared_ptr<const SqliteWording> wording);
    ~SqliteStatement();

    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&) = delete;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    SqliteStatement &bind(int index, double value);
    SqliteStatement &bind(int index, std::int64_t value);
    SqliteStatement &bindText(int index, std::string_view text);
    SqliteStatement &bindBlob(int index, std::string_view bytes);
    SqliteStatement &bindNull(int index);

    // Advances to the next row: true when there is one, false when the statement is done.
    [[nodiscard]] bool step();
    // Runs a statement that returns no rows, then resets it for the next values.
    void run();
    // Ends the current run of the statement, keeping its values, so that it can run again.
    void reset();

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] double columnDouble(int column) const;
    [[nodiscard]] std::int64_t columnInt64(int column) const;
    [[nodiscard]] std::string columnText(int column) const;
    [[nodiscard]] std::string columnBlob(int column) const;
    // The same bytes without a copy; valid until the statement steps, resets or goes.
    [[nodiscard]] std::string_view columnTextView(int column) const;
    [[nodiscard]] std::string_view columnBlobView(int column) const;

private:
    void check(int code, std::string_view context) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    std::shared_ptr<const SqliteWording> m_wording;
};

} // namespace ombrel
