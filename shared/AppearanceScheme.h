#pragma once

#include "Appearance.h"

#include <optional>

class QObject;

namespace ombrel {

// Which column of the palette a drawing uses.
enum class ColorScheme { light, dark };

// The scheme the user's choice imposes, or none when it follows the desktop.
[[nodiscard]] std::optional<ColorScheme> scheme(Appearance appearance);

// Forces the appearance of everything drawn inside `window` (a window, or any object whose
// children draw); `Appearance::system` removes the override so the window inherits again.
void applyAppearance(QObject *window, Appearance appearance);
// The appearance forced on `object` itself (not on its parents); system when none is.
[[nodiscard]] Appearance appliedAppearance(const QObject *object);

} // namespace ombrel
