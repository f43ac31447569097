#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace ombrel::platform {

// The XDG base folder named by the environment variable `variable` when it is set to an absolute
// path (a relative value is never meant to be used), else `underHome` inside the home folder:
// $HOME when it is absolute, else the user's entry in the password database. None when the home
// folder cannot be found either.
[[nodiscard]] std::optional<std::filesystem::path>
baseFolder(const char *variable, const std::filesystem::path &underHome);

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
