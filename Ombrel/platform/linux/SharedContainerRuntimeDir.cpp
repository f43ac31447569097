/*
 * Makes the container folder and its missing parents on each request before handing out the path.
 * No container gives nullopt, while a folder that cannot be made throws an Error naming it.
 */
#include "platform/linux/SharedContainerRuntimeDir.h"

#include "Error.h"
#include "TimerDisplay.h"
#include "platform/linux/UserFolders.h"

namespace ombrel::platform {

std::optional<std::filesystem::path> SharedContainerRuntimeDir::folder()
{
    std::optional<std::filesystem::path> container = TimerDisplay::containerFolder();
    if (!container)
        return std::nullopt;
    std::filesystem::path failedAt;
    if (std::error_code error = makePrivateFolders(*container, failedAt))
        throw Error("The folder \"" + failedAt.string() + "\" could not be made (" +
                    error.message() + ").");
    return container;
}

} // namespace ombrel::platform
