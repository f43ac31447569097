#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ombrel::platform {

// Where the history store's file lives, and the checks made on that place before the storage
// engine is let near it.
class HistoryLocation
{
public:
    virtual ~HistoryLocation() = default;

    struct StoreFile
    {
        std::filesystem::path path;
        // True when the file was missing (it has been made, empty and private to the user) or
        // is empty: nothing is in it that could be lost.
        bool fresh = false;
    };

    // The store file, ready to be opened: its folders exist and it is a regular file. Throws
    // Error, naming the place, when it cannot be found, examined or made. A link whose target is
    // missing is an error, never replaced by a fresh file.
    [[nodiscard]] virtual StoreFile prepare() const = 0;

    // Why `file` cannot be written, for the user: the file or its folder is not writable. None
    // when nothing stands in the way.
    [[nodiscard]] virtual std::optional<std::string>
    writeProblem(const std::filesystem::path &file) const = 0;
};

} // namespace ombrel::platform
