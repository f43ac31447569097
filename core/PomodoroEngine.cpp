#include "PomodoroEngine.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ombrel {

namespace {

// How far the monotonic clock moved since `since`. A reading older than `since` (or one that is
// not a number) adds nothing rather than taking time away.
double monotonicSince(double since, double monotonic)
{
    const double difference = monotonic - since;
    return difference > 0 ? difference : 0.0;
}

} // namespace

PomodoroEngine::PomodoroEngine(const std::optional<TimerSnapshot> &snapshot)
{
    if (!snapshot)
        return;
    m_session = snapshot->session;
    m_completedFocusCount = snapshot->completedFocusCount;
    m_nextKind = snapshot->nextKind;
    m_phase = m_session ? TimerPhase::paused : TimerPhase::ready;
}

double PomodoroEngine::closedSeconds() const
{
    return m_session ? m_session->elapsed() : 0.0;
}

double PomodoroEngine::elapsed(double monotonic) const
{
    if (!m_session)
        return 0;
    const double open = m_segmentMonotonic ? monotonicSince(*m_segmentMonotonic, monotonic) : 0.0;
    return std::min(open + closedSeconds(), m_session->plannedDuration);
}

double PomodoroEngine::remaining(double monotonic, const TimerConfiguration &configuration) const
{
    if (!m_session)
        return std::max(0.0, configuration.duration(m_nextKind));
    return std::max(0.0, m_session->plannedDuration - elapsed(monotonic));
}

void PomodoroEngine::start(std::optional<SessionKind> kind,
                           const TimerConfiguration &configuration,
                           Date at,
                           double monotonic,
                           std::optional<FocusProfile> profile)
{
    if (m_phase != TimerPhase::ready)
        return;
    const SessionKind chosen = kind.value_or(m_nextKind);
    const double planned =
        profile ? profile->timer.duration(chosen) : configuration.duration(chosen);
    m_session = FocusSession(
        Uuid::random(), chosen, at, planned, {}, std::nullopt, false, std::move(profile));
    m_phase = TimerPhase::running;
    m_segmentStart = at;
    m_segmentMonotonic = monotonic;
}

std::optional<FocusSession> PomodoroEngine::pause(Date at, double monotonic)
{
    if (m_phase != TimerPhase::running)
        return std::nullopt;
    if (auto finished = tick(at, monotonic))
        return finished;
    closeSegment(monotonic);
    m_phase = TimerPhase::paused;
    return std::nullopt;
}

std::optional<FocusSession> PomodoroEngine::resume(Date at, double monotonic)
{
    if (m_phase != TimerPhase::paused || !m_session)
        return std::nullopt;
    // A snapshot taken after the plan was used up but before a heartbeat noticed restores a
    // paused session that is already complete; running it again would show a timer at zero.
    if (auto finished = completeIfPlanReached(at, monotonic))
        return finished;
    m_phase = TimerPhase::running;
    m_segmentStart = at;
    m_segmentMonotonic = monotonic;
    return std::nullopt;
}

std::optional<FocusSession> PomodoroEngine::tick(Date at, double monotonic)
{
    if (m_phase != TimerPhase::running)
        return std::nullopt;
    return completeIfPlanReached(at, monotonic);
}

std::optional<FocusSession> PomodoroEngine::end(Date at, double monotonic)
{
    if (m_phase == TimerPhase::ready || !m_session)
        return std::nullopt;
    // Also when paused: a session whose plan was reached counts as completed, whichever way
    // it is ended.
    if (auto finished = completeIfPlanReached(at, monotonic))
        return finished;
    closeSegment(monotonic);
    // The segments are measured on the monotonic clock; if the wall clock was set back during
    // the session, `at` may lie before what the session already ran, or before its start.
    Date endedAt = m_session->startedAt;
    if (!m_session->segments.empty())
        endedAt = std::max(endedAt, m_session->segments.back().end);
    if (at > endedAt)
        endedAt = at;
    m_session->endedAt = endedAt;
    return finish();
}

TimerSnapshot PomodoroEngine::snapshot(Date /*at*/, double monotonic) const
{
    PomodoroEngine copy = *this;
    copy.closeSegment(monotonic);
    TimerSnapshot result;
    result.session = std::move(copy.m_session);
    result.completedFocusCount = m_completedFocusCount;
    result.nextKind = m_nextKind;
    return result;
}

void PomodoroEngine::closeSegment(double monotonic)
{
    if (m_segmentStart && m_segmentMonotonic && m_session) {
        const double open = monotonicSince(*m_segmentMonotonic, monotonic);
        const double left = std::max(0.0, m_session->plannedDuration - closedSeconds());
        const double length = std::min(left, open);
        if (length > 0)
            m_session->segments.emplace_back(*m_segmentStart, *m_segmentStart + length);
    }
    m_segmentStart.reset();
    m_segmentMonotonic.reset();
}

std::optional<FocusSession> PomodoroEngine::completeIfPlanReached(Date at, double monotonic)
{
    if (m_phase == TimerPhase::ready || !m_session)
        return std::nullopt;
    if (!(elapsed(monotonic) >= m_session->plannedDuration))
        return std::nullopt;
    // The last segment ends exactly where the plan was used up, however late this runs.
    closeSegment(monotonic);
    m_session->completed = true;
    m_session->endedAt = m_session->segments.empty() ? at : m_session->segments.back().end;
    return finish();
}

std::optional<FocusSession> PomodoroEngine::finish()
{
    if (!m_session)
        return std::nullopt;
    if (m_session->kind == SessionKind::focus && m_session->completed) {
        // The count comes back from storage, so it may hold anything; never overflow it.
        if (m_completedFocusCount < std::numeric_limits<std::int64_t>::max())
            ++m_completedFocusCount;
        m_nextKind =
            m_completedFocusCount % 4 == 0 ? SessionKind::longBreak : SessionKind::shortBreak;
    } else {
        m_nextKind = SessionKind::focus;
    }
    std::optional<FocusSession> finished = std::exchange(m_session, std::nullopt);
    m_phase = TimerPhase::ready;
    m_segmentStart.reset();
    m_segmentMonotonic.reset();
    return finished;
}

} // namespace ombrel
