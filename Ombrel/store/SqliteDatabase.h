#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace ombrel {

class SqliteStatement;

// One open SQLite connection, closed when the object goes. Every failure is thrown as a StoreError
// whose description starts with the given context and ends with the engine's reason.
class SqliteDatabase
{
public:
    enum class Access { readOnly, readWrite, memory };

    // Opens an existing database file (never creates one), or a fresh database in memory
    // (`path` is then ignored). A file that can only be read fails to open for readWrite.
    SqliteDatabase(const std::string &path, Access access);
    ~SqliteDatabase();

    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Runs SQL that takes no values and returns no rows (schema, pragmas, transaction control).
    void execute(const char *sql);
    [[nodiscard]] SqliteStatement prepare(std::string_view sql);

    // Copies as much of the write-ahead log into the database file as it can without waiting
    // for any other connection, which may keep reading and writing meanwhile.
    void checkpointLog();

    // Closing leaves the write-ahead log as it is instead of copying it into the file.
    void keepLogOnClose();

    // True while a transaction is open; the engine ends one by itself after some errors.
    [[nodiscard]] bool inTransaction() const;

    // Throws the StoreError for the connection's last error.
    [[noreturn]] void fail(std::string_view context, int code) const;
    // The description of an engine error on `db` (none before it could be opened): the context,
    // then the engine's reason and `code`.
    [[nodiscard]] static std::string describe(std::string_view context, sqlite3 *db, int code);

private:
    sqlite3 *m_db = nullptr;
};

} // namespace ombrel
