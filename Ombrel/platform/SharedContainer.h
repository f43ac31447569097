#pragma once

#include <filesystem>
#include <optional>

namespace ombrel::platform {

// The folder that the application shares with its widget program.
class SharedContainer
{
public:
    virtual ~SharedContainer() = default;

    // The folder, made (private to the user) when it is missing. None when this session has no
    // place for one, which is not an error. Throws Error when the folder should exist but cannot
    // be made.
    [[nodiscard]] virtual std::optional<std::filesystem::path> folder() = 0;
};

} // namespace ombrel::platform
