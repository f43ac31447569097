#pragma once

#include "platform/SharedContainer.h"

namespace ombrel::platform {

// The shared container inside $XDG_RUNTIME_DIR, a folder that belongs to this user's session
// alone. Without a runtime folder there is no container.
class SharedContainerRuntimeDir final : public SharedContainer
{
public:
    [[nodiscard]] std::optional<std::filesystem::path> folder() override;
};

} // namespace ombrel::platform
