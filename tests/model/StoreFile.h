#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ombrel::test {

// Runs SQL on a store file through a connection of its own, as another program would: to plant
// records the application cannot write, or a trigger that makes its next write fail.
inline void execOnFile(const std::filesystem::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    sqlite3_busy_timeout(db, 2000);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("SQL failed: " + text);
}

// Makes every following insert of activity fail, until allowWrites.
inline void refuseWrites(const std::filesystem::path &file)
{
    execOnFile(file,
               "CREATE TRIGGER refuse_activity BEFORE INSERT ON activity_record "
               "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
}

inline void allowWrites(const std::filesystem::path &file)
{
    execOnFile(file, "DROP TRIGGER refuse_activity;");
}

} // namespace ombrel::test
