#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// The category that rules give to activity. The raw text is also the category's identifier and
// the text that reports and exports write for it.
enum class ActivityCategory { work, communication, learning, entertainment, other, uncategorized };

// "Work", "Communication", "Learning", "Entertainment", "Other", "Uncategorized".
[[nodiscard]] std::string_view rawValue(ActivityCategory category);
// The category whose raw text is exactly `raw` (case matters: "work" is none), or none.
[[nodiscard]] std::optional<ActivityCategory> activityCategoryFromRaw(std::string_view raw);
// The six categories in declared order.
[[nodiscard]] const std::array<ActivityCategory, 6> &allActivityCategories();

} // namespace ombrel
