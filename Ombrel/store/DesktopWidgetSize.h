#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// Size of the floating desktop timer, in the order the setting lists them.
enum class DesktopWidgetSize { off, small, medium };

// "off", "small", "medium": the stored form.
[[nodiscard]] std::string_view rawValue(DesktopWidgetSize size);
// The size whose raw text is exactly `raw`, or none.
[[nodiscard]] std::optional<DesktopWidgetSize> desktopWidgetSizeFromRaw(std::string_view raw);
// off, small, medium.
[[nodiscard]] const std::array<DesktopWidgetSize, 3> &allDesktopWidgetSizes();

} // namespace ombrel
