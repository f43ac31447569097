#pragma once

#include "FocusProfile.h"
#include "store/Preferences.h"

#include <QString>

#include <optional>

namespace ombrel::ProfileList {

// The longest profile name, in user-perceived characters, and how much of a name a duplicate
// keeps before " copy".
inline constexpr std::size_t kNameLimit = 40;
inline constexpr std::size_t kDuplicateKeeps = 35;

// A duration in seconds as the editor's whole minutes (cut toward zero), and back.
[[nodiscard]] int minutes(double seconds);
[[nodiscard]] double seconds(int minutes);

// "25m focus · 5m / 15m breaks".
[[nodiscard]] QString summary(const TimerConfiguration &timer);
// "Use Deep work for next session".
[[nodiscard]] QString useLabel(const QString &name);
// "Focus: 25 minutes".
[[nodiscard]] QString stepperLabel(const QString &title, int minutes);
// "Delete Deep work?", or "Delete profile?" without a profile.
[[nodiscard]] QString deleteTitle(const std::optional<FocusProfile> &profile);

// A new profile: a fresh identifier, no name, the custom timer as it is now.
[[nodiscard]] FocusProfile created(const Preferences &preferences);
// A fresh identifier, the first 35 characters of the name followed by " copy", the same timer.
[[nodiscard]] FocusProfile duplicated(const FocusProfile &source);

// One duration stepper of the editor: its title and its range in minutes.
struct StepperRange
{
    QString title;
    int minimum;
    int maximum;
};
[[nodiscard]] StepperRange focusRange();
[[nodiscard]] StepperRange shortBreakRange();
[[nodiscard]] StepperRange longBreakRange();

} // namespace ombrel::ProfileList
