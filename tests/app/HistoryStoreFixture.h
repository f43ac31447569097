#pragma once

#include "ActivityInterval.h"
#include "FocusSession.h"
#include "TimerSnapshot.h"

#include <vector>

namespace ombrel::test {

// The history held by fixtures/history-v1.store and history-v2.store, stores written by the first
// and the second version of the schema: what a user's file of those versions holds must read
// back exactly like this after every later change of the schema. Each file was written once, by
// one checkpoint with these values; they are never regenerated.
struct VersionOneHistory
{
    static Uuid id(const char *text) { return *Uuid::parse(text); }

    // 2026-05-11 09:00:00 UTC plus a third of a second, so that only an exact date matches.
    static constexpr Date kNine = 800150400.0 + 9 * 3600.0 + 1.0 / 3.0;

    static std::vector<ActivityInterval> finished()
    {
        return {
            {id("6F1C2B0E-8D3A-4C55-9E21-0A7B3C4D5E6F"),
             ActivityIdentity{"org.gnome.TextEditor", "Text Editor", std::nullopt},
             TimeSpan(kNine, kNine + 2400)},
            {id("0D9E8F7A-6B5C-4D3E-8F21-1A2B3C4D5E60"),
             ActivityIdentity{"org.mozilla.firefox", "Firefox", std::string("example.org")},
             TimeSpan(kNine + 2400, kNine + 3600)},
        };
    }

    static std::vector<ActivityInterval> open()
    {
        return {{id("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D"),
                 ActivityIdentity{"org.gnome.Terminal", "Terminal", std::nullopt},
                 TimeSpan(kNine + 3600, kNine + 3900)}};
    }

    static FocusSession finishedSession()
    {
        FocusProfile profile{id("11111111-2222-4333-8444-555555555555"),
                             "Deep work",
                             TimerConfiguration(2700, 600, 1200)};
        return FocusSession(id("9C8B7A69-5847-4362-9150-A0B1C2D3E4F5"),
                            SessionKind::focus,
                            kNine - 1800,
                            2700,
                            {TimeSpan(kNine - 1800, kNine - 900), TimeSpan(kNine - 600, kNine)},
                            kNine,
                            false,
                            profile);
    }

    static FocusSession runningSession()
    {
        return FocusSession(id("F0E1D2C3-B4A5-4697-8879-6A5B4C3D2E1F"),
                            SessionKind::focus,
                            kNine + 600,
                            1500,
                            {TimeSpan(kNine + 600, kNine + 3000)});
    }

    static TimerSnapshot snapshot()
    {
        TimerSnapshot s;
        s.session = runningSession();
        s.completedFocusCount = 3;
        s.nextKind = SessionKind::shortBreak;
        return s;
    }
};

} // namespace ombrel::test
