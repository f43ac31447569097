#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace ombrel::test {

// A second, independent connection to a store file: how a test looks behind the store's back,
// damages a record or plants a trigger that makes a write fail half way.
class RawDatabase
{
public:
    // Waits up to `busyTimeoutMs` for a lock another connection holds.
    explicit RawDatabase(const std::filesystem::path &file, int busyTimeoutMs = 1000)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            throw std::runtime_error("cannot open " + file.string());
        }
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
    }
    ~RawDatabase() { sqlite3_close(m_db); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    void execute(const std::string &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text + " in " + sql);
        }
    }

    // The first column of the first row as text, or none without a row.
    std::optional<std::string> text(const std::string &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        std::optional<std::string> result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const void *bytes = sqlite3_column_blob(statement, 0);
            int size = sqlite3_column_bytes(statement, 0);
            result = bytes ? std::string(static_cast<const char *>(bytes),
                                         static_cast<std::size_t>(size))
                           : std::string();
        }
        sqlite3_finalize(statement);
        return result;
    }

    std::int64_t count(const std::string &table)
    {
        return std::stoll(*text("SELECT count(*) FROM " + table));
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace ombrel::test
