#pragma once

#include "FocusAid.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace ombrel {

// A step of the rhythm setup, in the order the setup walks them. The raw values are the steps'
// positions and also how far up the trail the setup's walker stands (raw value / 6).
enum class SetupStep {
    welcome = 0,
    aids = 1,
    apps = 2,
    session = 3,
    day = 4,
    privacy = 5,
    review = 6
};

[[nodiscard]] constexpr int rawValue(SetupStep step)
{
    return static_cast<int>(step);
}
// The step with raw value `raw` (0 to 6), or none.
[[nodiscard]] std::optional<SetupStep> setupStepFromRaw(int raw);
// The seven steps in declared order.
[[nodiscard]] const std::array<SetupStep, 7> &allSetupSteps();

// The steps offered for a choice of aids, in declared order: welcome, aids, day and review
// always; apps when the aids hold apps; session when they hold timer or are empty; privacy when
// they hold usage.
[[nodiscard]] std::vector<SetupStep> setupRoute(const std::set<FocusAid> &aids);

} // namespace ombrel
