#pragma once

#include "platform/ScreenList.h"

namespace ombrel::platform {

// The screens Qt knows, with the work area the window manager publishes for each.
class ScreenListQt final : public ScreenList
{
public:
    [[nodiscard]] std::vector<Screen> screens() const override;
};

} // namespace ombrel::platform
