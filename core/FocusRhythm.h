#pragma once

#include "BlockedApp.h"
#include "FocusAid.h"

#include <array>
#include <set>
#include <vector>

namespace ombrel {

// What the rhythm setup lets the user choose. The values are kept as given; the preferences
// decide what to make of them.
struct FocusRhythm
{
    int minutes = 0;                 // focus session length
    int rest = 0;                    // break length
    int daily = 0;                   // daily focus reference in minutes; 0 means none
    std::set<FocusAid> aids;         // the aids turned on
    std::vector<BlockedApp> blocked; // the applications to pause, in order

    // The session lengths offered, in minutes.
    static constexpr std::array<int, 4> sessions{20, 25, 45, 60};
    // The daily references offered, in minutes; 0 is "no reference".
    static constexpr std::array<int, 5> dailyChoices{0, 30, 60, 90, 120};

    bool operator==(const FocusRhythm &) const = default;
};

} // namespace ombrel
