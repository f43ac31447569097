#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace ombrel::platform {

// Makes `folder` and every missing folder above it, each with mode 0700 exactly, since they hold
// the user's own data; folders that exist are left as they are. On failure, returns the reason
// (not_a_directory when something else is in the way) and sets `failedAt` to the folder that
// could not be made.
[[nodiscard]] std::error_code makePrivateFolders(const std::filesystem::path &folder,
                                                 std::filesystem::path &failedAt);

// Why `file` cannot be written by this process, in words for the user: "the file is not
// writable" when it exists without write permission (or on a read-only disk), else "its folder
// "F" is not writable" when no file can be made or replaced there. None when neither holds.
[[nodiscard]] std::optional<std::string> writeProblem(const std::filesystem::path &file);

} // namespace ombrel::platform
