#pragma once

#include "ActivityIdentity.h"
#include "ActivityInterval.h"
#include "Date.h"

#include <optional>
#include <vector>

namespace ombrel {

// Turns the once-a-second samples of what is in front into activity intervals, by sample and
// hold: each sample credits the time since the previous one to the identity that the previous
// one saw, then holds what it sees now. A stretch is not credited when the monotonic gap is
// over 10 s, or when the wall clock and the monotonic clock (CLOCK_MONOTONIC, stopped during
// sleep) disagree by 1 s or more: sleep, a clock change or a stalled heartbeat. Idle time is
// cut away. A plain value, used from one thread; what is not drained is lost with it.
class ActivityMonitor
{
public:
    ActivityMonitor() = default;

    // The intervals not yet handed over, in the order they were made.
    [[nodiscard]] const std::vector<ActivityInterval> &intervals() const { return m_intervals; }

    // `identity` is what is in front now (none when nothing may be tracked); `idleSeconds` the
    // time since the user's last input; `idleThreshold` the idle limit in seconds; `available`
    // whether the current identity may be recorded at all.
    void sample(const std::optional<ActivityIdentity> &identity,
                Date at,
                double monotonic,
                double idleSeconds,
                double idleThreshold,
                bool available);
    // Credits the stretch since the last sample, then forgets it: the next sample starts afresh.
    // The intervals stay.
    void stop(Date at, double monotonic);
    // Back to empty; every interval not handed over is discarded.
    void reset();
    // Hands over everything before `before`: whole intervals that end by then, and the part
    // before it of one that runs across it (with the interval's id; the part kept gets a fresh
    // id). The pieces touch exactly, so coalescing joins them again.
    [[nodiscard]] std::vector<ActivityInterval> drain(Date before);

private:
    void credit(Date at, double monotonic);
    void extend(const ActivityIdentity &identity, Date from, Date to);
    void trim(Date cut);

    std::vector<ActivityInterval> m_intervals;
    std::optional<ActivityIdentity> m_identity;
    std::optional<Date> m_lastDate;
    std::optional<double> m_lastMonotonic;
};

} // namespace ombrel
