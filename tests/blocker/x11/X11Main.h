#pragma once

#include "X11Session.h"

namespace ombrel::test {

// The display the program's QApplication runs on; null when there is none (the tests skip).
[[nodiscard]] X11Session *sharedX11Session();

} // namespace ombrel::test
