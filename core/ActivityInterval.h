#pragma once

#include "ActivityIdentity.h"
#include "Json.h"
#include "TimeSpan.h"
#include "Uuid.h"

#include <vector>

namespace ombrel {

// One stretch of wall-clock time attributed to one identity.
struct ActivityInterval
{
    Uuid id;
    SharedIdentity identity; // shared with the other intervals read or made with it
    TimeSpan span;

    bool operator==(const ActivityInterval &) const = default;

    // A new list sorted by start (stable) in which neighbours of one identity that touch
    // exactly (one's end equals the next one's start) are merged into the earlier one.
    // Overlapping intervals are never merged.
    [[nodiscard]] static std::vector<ActivityInterval>
    coalesced(const std::vector<ActivityInterval> &intervals);

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ActivityInterval fromJson(const Json &json);
};

} // namespace ombrel
