#pragma once

#include "ActivityInterval.h"
#include "FocusSession.h"
#include "TemporaryFolder.h"
#include "TimerSnapshot.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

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
    explicit RawDatabase(const std::filesystem::path &file)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
        sqlite3_busy_timeout(m_db, 1000);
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

// 2026-05-11 00:00:00 UTC plus the given hours and minutes.
inline Date at(double hours, double minutes = 0)
{
    return 800150400.0 + hours * 3600.0 + minutes * 60.0;
}

inline ActivityInterval activity(const std::string &app,
                                 Date start,
                                 Date end,
                                 std::optional<std::string> domain = std::nullopt)
{
    return ActivityInterval{
        Uuid::random(), ActivityIdentity{"org.example." + app, app, domain}, TimeSpan(start, end)};
}

inline FocusSession session(Date start, std::optional<Date> end)
{
    return FocusSession(Uuid::random(), SessionKind::focus, start, 1500, {}, end, end.has_value());
}

inline TimerSnapshot snapshot(std::int64_t completed, std::optional<FocusSession> running = {})
{
    TimerSnapshot s;
    s.session = std::move(running);
    s.completedFocusCount = completed;
    s.nextKind = SessionKind::shortBreak;
    return s;
}

} // namespace ombrel::test
