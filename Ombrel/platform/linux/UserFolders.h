#pragma once

#include <filesystem>
#include <optional>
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

} // namespace ombrel::platform
