#pragma once

#include "FocusProfile.h"
#include "PomodoroEngine.h"
#include "SessionKind.h"
#include "TimerConfiguration.h"

#include <optional>

namespace ombrel::test {

// Drives a timer engine through sessions on a clock of its own, so that a test can name the
// state it needs ("after two focus sessions, a break running") instead of building it.
struct EngineScript
{
    PomodoroEngine engine;
    TimerConfiguration configuration;
    double t = 1000;

    // Starts a session of the next kind (or `kind`) and lets it run out.
    EngineScript &complete(std::optional<SessionKind> kind = std::nullopt)
    {
        start(kind);
        const double planned = engine.session()->plannedDuration;
        t += planned;
        (void)engine.tick(t, t);
        return *this;
    }
    EngineScript &start(std::optional<SessionKind> kind = std::nullopt,
                        std::optional<FocusProfile> profile = std::nullopt)
    {
        engine.start(kind, configuration, t, t, std::move(profile));
        return *this;
    }
    EngineScript &run(double seconds)
    {
        t += seconds;
        (void)engine.tick(t, t);
        return *this;
    }
    EngineScript &pause()
    {
        (void)engine.pause(t, t);
        return *this;
    }
    [[nodiscard]] double remaining() const { return engine.remaining(t, configuration); }
};

} // namespace ombrel::test
