#pragma once

#include "Date.h"
#include "FocusProfile.h"
#include "FocusSession.h"
#include "SessionKind.h"
#include "TimerConfiguration.h"
#include "TimerPhase.h"
#include "TimerSnapshot.h"

#include <cstdint>
#include <optional>

namespace ombrel {

// The session timer. Every operation that changes it is given the time twice: `at`, the
// wall-clock date that stamps what is stored and shown, and `monotonic`, the system's awake
// time in seconds (CLOCK_MONOTONIC: never jumps, stops while the computer sleeps), which alone
// measures how long the timer ran. A segment ends at its wall-clock start plus its monotonic
// length, so a clock change neither stretches nor shrinks a session.
//
// Operations called in a phase where they do not apply do nothing and return none. Operations
// returning a session hand back one that has just ended; the caller records it as finished.
// A plain value, used from one thread.
class PomodoroEngine
{
public:
    // Ready, no session, no completed focus sessions, a focus session next.
    PomodoroEngine() = default;
    // Rebuilds the engine from a snapshot: paused when it holds a session, else ready. No
    // segment is open, so time that passed while the engine was not running never counts.
    explicit PomodoroEngine(const std::optional<TimerSnapshot> &snapshot);

    [[nodiscard]] TimerPhase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<FocusSession> &session() const { return m_session; }
    // Focus sessions completed since the engine was made or restored.
    [[nodiscard]] std::int64_t completedFocusCount() const { return m_completedFocusCount; }
    // The kind `start` uses when it is given none.
    [[nodiscard]] SessionKind nextKind() const { return m_nextKind; }

    // Seconds run in the current session at this monotonic reading, capped at its plan.
    [[nodiscard]] double elapsed(double monotonic) const;
    // Seconds left: of the session's own plan, or before a session the configured duration of
    // the next kind. Never negative.
    [[nodiscard]] double remaining(double monotonic, const TimerConfiguration &configuration) const;

    // Starts a session when ready, planned from the profile's timer when one is given, else
    // from the configuration. Leaves `nextKind` as it is.
    void start(std::optional<SessionKind> kind,
               const TimerConfiguration &configuration,
               Date at,
               double monotonic,
               std::optional<FocusProfile> profile = std::nullopt);
    // When running: returns the session if its plan is reached by now, else pauses it.
    [[nodiscard]] std::optional<FocusSession> pause(Date at, double monotonic);
    // When paused: returns the session, completed, if its plan was already reached before the
    // pause (a session restored from a snapshot taken at that moment); else runs it again.
    [[nodiscard]] std::optional<FocusSession> resume(Date at, double monotonic);
    // When running: returns the session, completed, once its plan is reached.
    [[nodiscard]] std::optional<FocusSession> tick(Date at, double monotonic);
    // When running or paused: returns the session, completed if its plan is reached, else
    // ended early (not completed, never ending before it ran).
    [[nodiscard]] std::optional<FocusSession> end(Date at, double monotonic);

    // The state to persist: the session with its open segment closed at this reading. The
    // engine itself keeps running; the wall-clock date is not used.
    [[nodiscard]] TimerSnapshot snapshot(Date at, double monotonic) const;

private:
    [[nodiscard]] double closedSeconds() const;
    void closeSegment(double monotonic);
    std::optional<FocusSession> completeIfPlanReached(Date at, double monotonic);
    std::optional<FocusSession> finish();

    TimerPhase m_phase = TimerPhase::ready;
    std::optional<FocusSession> m_session;
    std::int64_t m_completedFocusCount = 0;
    SessionKind m_nextKind = SessionKind::focus;
    std::optional<Date> m_segmentStart;
    std::optional<double> m_segmentMonotonic;
};

} // namespace ombrel
