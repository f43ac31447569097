#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace ombrel {

class SqliteStatement;

// How the failures of one database are described to the user: its file is named after `file`
// ("The history file \"F\" could not be opened"), its contents after `contents` ("The history
// could not be read"); `log` is the whole description of a failed fold of the write-ahead log.
struct SqliteWording
{
    std::string file = "The database file";
    std::string contents = "The database";
    std::string log = "The database log could not be written into the database file";
};

// One open SQLite connection, closed when the object goes. Every failure is thrown as a StoreError
// whose description starts with the context, worded by the database's SqliteWording, and ends
// with the engine's reason. The file's schema may neither write to itself nor run code.
class SqliteDatabase
{
public:
    // `create` makes the file when it is missing; the others never do.
    enum class Access { readOnly, readWrite, create, memory };

    // Opens an existing database file (with `create`, one made when missing), or a fresh
    // database in memory (`path` is then ignored). A file that can only be read fails to open
    // for readWrite or create.
    SqliteDatabase(const std::string &path, Access access, SqliteWording wording = {});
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

    // The rows that the last finished INSERT, UPDATE or DELETE changed.
    [[nodiscard]] std::int64_t changes() const;

    // Throws the StoreError for the connection's last error.
    [[noreturn]] void fail(std::string_view context, int code) const;
    // The description of an engine error on `db` (none before it could be opened): the context,
    // then the engine's reason and `code`.
    [[nodiscard]] static std::string describe(std::string_view context, sqlite3 *db, int code);

private:
    sqlite3 *m_db = nullptr;
    // Shared with the statements, which word their own failures.
    std::shared_ptr<const SqliteWording> m_wording;
};

} // namespace ombrel
