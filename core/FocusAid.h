#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// A help the user can turn on in the rhythm setup. Not stored on its own.
enum class FocusAid { task, apps, calm, timer, usage };

// "task", "apps", "calm", "timer", "usage".
[[nodiscard]] std::string_view rawValue(FocusAid aid);
// The aid whose raw text is exactly `raw`, or none.
[[nodiscard]] std::optional<FocusAid> focusAidFromRaw(std::string_view raw);
// The five aids in declared order.
[[nodiscard]] const std::array<FocusAid, 5> &allFocusAids();

} // namespace ombrel
