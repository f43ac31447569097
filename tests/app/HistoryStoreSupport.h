/*
 * Builds the dates, activity, sessions and snapshots the tests feed to the store. An interval or
 * session gets a new random identifier on each call, so a test that needs the same record twice
 * copies the first one.
 */
#pragma once

#include "ActivityInterval.h"
#include "FocusSession.h"
#include "RawDatabase.h"
#include "TemporaryFolder.h"
#include "TimerSnapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace ombrel::test {

// 2026-05-11 00:00:00 UTC plus the given hours and minutes.
inline Date at(double hours, double minutes = 0)
{
    // Negative hours and parts of a minute work too: at(-72) is three days earlier, at(10, 0.1) is
    // 10:00:06.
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
    // Giving an end also marks the session completed.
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
