/*
 * Finds the user's base folders from environment variables, falling back to the home folder for
 * configuration and data. Single folders are filtered by absoluteValue, lists by folderList.
 * Nothing is cached or created, so each call reads the environment again.
 */
#include "XdgFolders.h"

#include <cstdlib>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace ombrel::xdg {

namespace {

// Unset, empty and relative values all give nullopt; for an empty one, value[0] is the terminator.
std::optional<std::filesystem::path> absoluteValue(const char *variable)
{
    if (const char *value = std::getenv(variable); value && value[0] == '/')
        return std::filesystem::path(value);
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> homeFolder()
{
    if (std::optional<std::filesystem::path> home = absoluteValue("HOME"))
        return home;
    // Holds the strings that `entry` points to, so the path must be built before it goes. An entry
    // too large for it makes the lookup fail, giving nullopt.
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry still returns 0, with `found` left null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

std::optional<std::filesystem::path> baseFolder(const char *variable,
                                                const std::filesystem::path &underHome)
{
    if (std::optional<std::filesystem::path> folder = absoluteValue(variable))
        return folder;
    if (std::optional<std::filesystem::path> home = homeFolder())
        return *home / underHome;
    return std::nullopt;
}

std::optional<std::filesystem::path> configHome()
{
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> dataHome()
{
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> runtimeFolder()
{
    return absoluteValue("XDG_RUNTIME_DIR");
}

std::optional<std::vector<std::filesystem::path>> folderList(const char *variable)
{
    const char *value = std::getenv(variable);
    if (!value || value[0] == '\0')
        return std::nullopt;
    // Stays empty, rather than nullopt, when the variable is set but holds no absolute folder:
    // ":/a:b:/c" gives /a and /c, "b" gives an empty list.
    std::vector<std::filesystem::path> folders;
    std::string_view rest(value);
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        const std::string_view item = rest.substr(0, end);
        if (!item.empty() && item.front() == '/')
            folders.emplace_back(item);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return folders;
}

} // namespace ombrel::xdg
