/*
 * Makes folders for this user alone and finds out beforehand whether a file could be written. Both
 * report problems through their return value, where an empty result means that none was found.
 */
#include "platform/linux/UserFolders.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::platform {

namespace {

std::error_code systemError(int error)
{
    return std::error_code(error, std::generic_category());
}

} // namespace

std::error_code makePrivateFolders(const std::filesystem::path &folder,
                                   std::filesystem::path &failedAt)
{
    std::filesystem::path partial;
    // Goes from the root down: "/a/b" tries "/", "/a" and "/a/b".
    for (const auto &component : folder) {
        partial /= component;
        // Set before each attempt, so every error return names the folder concerned.
        failedAt = partial;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            // The umask may have taken bits away; set the mode exactly.
            if (::chmod(partial.c_str(), 0700) != 0)
                return systemError(errno);
            continue;
        }
        int error = errno;
        // A folder that already exists is accepted with the mode it has.
        if (error != EEXIST)
            return systemError(error);
        struct stat info
        {
        };
        // stat() follows links, so a link to a folder passes as one.
        if (::stat(partial.c_str(), &info) != 0)
            return systemError(errno);
        if (!S_ISDIR(info.st_mode))
            return systemError(ENOTDIR);
    }
    failedAt.clear();
    return {};
}

std::optional<std::string> writeProblem(const std::filesystem::path &file)
{
    // Only a refusal counts; a path that is missing or broken is reported by the write itself.
    auto refused = [](const std::filesystem::path &path, int mode) {
        return ::access(path.c_str(), mode) != 0 &&
               (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    if (::access(file.c_str(), F_OK) == 0 && refused(file, W_OK))
        return std::string("the file is not writable");
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path and lies in the current folder.
    if (folder.empty())
        folder = ".";
    // Adding an entry to a folder needs both write and search permission.
    if (refused(folder, W_OK | X_OK))
        return "its folder \"" + folder.string() + "\" is not writable";
    return std::nullopt;
}

} // namespace ombrel::platform
