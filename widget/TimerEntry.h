#pragma once

#include "TimerDisplay.h"

#include <optional>

namespace ombrel {

// One moment of the widget's timeline and the timer state it shows then; no state when none
// could be read, and the face then asks the user to open the timer.
struct TimerEntry
{
    Date date = 0;
    std::optional<TimerDisplay> state;

    bool operator==(const TimerEntry &) const = default;
};

} // namespace ombrel
