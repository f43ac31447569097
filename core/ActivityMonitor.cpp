#include "ActivityMonitor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ombrel {

namespace {

// A heartbeat comes every second; a longer gap means the samples cannot vouch for the time.
constexpr double kLongestCreditedGap = 10.0;
// How far the wall clock may drift from the monotonic clock over one gap.
constexpr double kClockTolerance = 1.0;

} // namespace

void ActivityMonitor::sample(const std::optional<ActivityIdentity> &identity,
                             Date at,
                             double monotonic,
                             double idleSeconds,
                             double idleThreshold,
                             bool available)
{
    if (available)
        credit(at, monotonic);

    if (idleSeconds >= idleThreshold) {
        // The time since the last input was credited to whatever was in front; take it back.
        trim(at - std::max(0.0, idleSeconds));
        m_identity.reset();
    } else if (available) {
        m_identity = identity;
    } else {
        m_identity.reset();
    }
    m_lastDate = at;
    m_lastMonotonic = monotonic;
}

void ActivityMonitor::stop(Date at, double monotonic)
{
    credit(at, monotonic);
    m_identity.reset();
    m_lastDate.reset();
    m_lastMonotonic.reset();
}

void ActivityMonitor::reset()
{
    m_intervals.clear();
    m_identity.reset();
    m_lastDate.reset();
    m_lastMonotonic.reset();
}

std::vector<ActivityInterval> ActivityMonitor::drain(Date before)
{
    std::vector<ActivityInterval> handed;
    std::vector<ActivityInterval> kept;
    for (ActivityInterval &interval : m_intervals) {
        if (interval.span.end <= before) {
            handed.push_back(std::move(interval));
        } else if (interval.span.start < before) {
            // Still being extended, most likely: the piece that stays goes on growing.
            kept.push_back(
                {Uuid::random(), interval.identity, TimeSpan(before, interval.span.end)});
            interval.span.end = before;
            handed.push_back(std::move(interval));
        } else {
            kept.push_back(std::move(interval));
        }
    }
    m_intervals = std::move(kept);
    return handed;
}

void ActivityMonitor::credit(Date at, double monotonic)
{
    if (!m_lastDate || !m_lastMonotonic || !m_identity)
        return;
    double gap = monotonic - *m_lastMonotonic;
    if (!(gap > 0))
        gap = 0;
    if (gap > kLongestCreditedGap)
        return;
    const double wall = at - *m_lastDate;
    // Sleep shows as a wall gap far longer than the monotonic one; a clock change as any
    // disagreement. Either way the stretch is not known to have been spent in front.
    if (std::abs(wall - gap) < kClockTolerance && at > *m_lastDate)
        extend(*m_identity, *m_lastDate, at);
}

void ActivityMonitor::extend(const ActivityIdentity &identity, Date from, Date to)
{
    if (!m_intervals.empty()) {
        ActivityInterval &last = m_intervals.back();
        if (last.identity == identity && last.span.end == from) {
            last.span.end = to;
            return;
        }
    }
    m_intervals.push_back({Uuid::random(), identity, TimeSpan(from, to)});
}

void ActivityMonitor::trim(Date cut)
{
    std::vector<ActivityInterval> kept;
    kept.reserve(m_intervals.size());
    for (ActivityInterval &interval : m_intervals) {
        if (interval.span.start >= cut)
            continue;
        interval.span.end = std::min(interval.span.end, cut);
        if (interval.span.duration() > 0)
            kept.push_back(std::move(interval));
    }
    m_intervals = std::move(kept);
}

} // namespace ombrel
