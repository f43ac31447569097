#pragma once

#include "FocusProfile.h"
#include "Json.h"
#include "SessionKind.h"
#include "TimeSpan.h"
#include "Uuid.h"

#include <optional>
#include <span>
#include <vector>

namespace ombrel {

// One timed session: the stretches it ran, and how it ended.
struct FocusSession
{
    Uuid id;
    SessionKind kind = SessionKind::focus;
    Date startedAt = 0;
    std::optional<Date> endedAt; // none while the session is open
    double plannedDuration = 0;
    std::vector<TimeSpan> segments; // in the order they were closed; pauses lie between
    bool completed = false;
    std::optional<FocusProfile> profile; // the profile the session was started with, whole

    FocusSession() = default;
    FocusSession(Uuid id,
                 SessionKind kind,
                 Date startedAt,
                 double plannedDuration,
                 std::vector<TimeSpan> segments = {},
                 std::optional<Date> endedAt = std::nullopt,
                 bool completed = false,
                 std::optional<FocusProfile> profile = std::nullopt);

    // The running time: the sum of the segments' durations in list order, not capped at the plan.
    [[nodiscard]] double elapsed() const;

    // Appends to `to` the parts of the segments inside `range` that have length, in list order.
    void appendSegmentsIn(const DateInterval &range, std::vector<TimeSpan> &to) const;
    // The running focus inside `range`: the segments of the focus sessions among `sessions`
    // (finished or not), cut to the range and merged. Breaks play no part.
    [[nodiscard]] static std::vector<TimeSpan> runningFocus(std::span<const FocusSession> sessions,
                                                            const DateInterval &range);

    bool operator==(const FocusSession &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static FocusSession fromJson(const Json &json);
};

} // namespace ombrel
