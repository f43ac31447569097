#pragma once

#include <string>

namespace ombrel {

// Focus of one profile in a report. Sessions group by the profile's identifier together with the
// name stored with them, so a renamed profile shows as two entries; views must not read `id` as
// an identifier.
struct ProfileMetric
{
    std::string id;   // "unassigned", or "<IDENTIFIER>:<name>" with the identifier in upper case
    std::string name; // the stored profile name, or "No profile"
    double timerSeconds = 0;       // running time inside the report, overlaps counted once
    double activeFocusSeconds = 0; // counted activity inside that running time
    int completedPomodoros = 0;

    bool operator==(const ProfileMetric &) const = default;
};

} // namespace ombrel
