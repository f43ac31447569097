#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// The XDG base folders of this user, read from the environment. A value that is not an absolute
// path is never meant to be used, so it counts as unset everywhere.
namespace ombrel::xdg {

// The home folder: $HOME when it is absolute, else the user's entry in the password database.
[[nodiscard]] std::optional<std::filesystem::path> homeFolder();

// The folder named by the environment variable `variable` when it is set to an absolute path,
// else `underHome` inside the home folder. None when the home folder cannot be found either.
[[nodiscard]] std::optional<std::filesystem::path>
baseFolder(const char *variable, const std::filesystem::path &underHome);

// $XDG_CONFIG_HOME, else ~/.config.
[[nodiscard]] std::optional<std::filesystem::path> configHome();
// $XDG_DATA_HOME, else ~/.local/share.
[[nodiscard]] std::optional<std::filesystem::path> dataHome();
// $XDG_RUNTIME_DIR when it is absolute; it has no fallback.
[[nodiscard]] std::optional<std::filesystem::path> runtimeFolder();

// The absolute folders of the colon-separated list in `variable`, in order, leaving out the
// others; none when the variable is unset or empty, for the caller's defaults.
[[nodiscard]] std::optional<std::vector<std::filesystem::path>> folderList(const char *variable);

} // namespace ombrel::xdg
