#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// The user's choice of how the application looks: follow the desktop, or always light or dark.
// Only the choice lives here; how each case is shown is decided where the drawing is done.
enum class Appearance { system, light, dark };

// "system", "light", "dark": the stored form.
[[nodiscard]] std::string_view rawValue(Appearance appearance);
// The appearance whose raw text is exactly `raw` (case matters), or none.
[[nodiscard]] std::optional<Appearance> appearanceFromRaw(std::string_view raw);
// system, light, dark: the order in which the choice is offered.
[[nodiscard]] const std::array<Appearance, 3> &allAppearances();

} // namespace ombrel
