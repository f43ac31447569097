#include "platform/linux/HistoryLocationFiles.h"

#include "Error.h"
#include "XdgFolders.h"
#include "platform/linux/UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace ombrel::platform {

namespace fs = std::filesystem;

namespace {

std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::string quoted(const fs::path &path)
{
    return "\"" + path.string() + "\"";
}

// Makes `folder` and any missing parent, each private to the user. An existing folder is left
// as it is.
void makeFolders(const fs::path &folder)
{
    fs::path failedAt;
    if (std::error_code error = makePrivateFolders(folder, failedAt))
        throw Error("The folder " + quoted(failedAt) + " could not be created (" + error.message() +
                    ").");
}

// Whether anything exists at `path`. Only "no such file" counts as absent; a path that cannot be
// examined is an error, so that a legacy store is never passed over because of it. A link counts
// even when its target is missing.
bool somethingAt(const fs::path &path)
{
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return false;
    if (error)
        throw Error("The history file " + quoted(path) + " could not be examined (" +
                    error.message() + ").");
    return true;
}

// Whether `file` is new (missing or empty). A missing file is made here, empty and private to
// the user; anything at the path that cannot be examined or is not a file is an error, never
// taken as absent.
bool prepareFile(const fs::path &file)
{
    struct stat info
    {
    };
    if (::stat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            throw Error("The history file " + quoted(file) + " is not a regular file.");
        return info.st_size == 0;
    }
    int error = errno;
    if (error != ENOENT)
        throw Error("The history file " + quoted(file) + " could not be examined (" +
                    systemReason(error) + ").");
    // A link to a missing file may point to a disk that is not there yet: never make the store
    // elsewhere in its place.
    if (::lstat(file.c_str(), &info) == 0)
        throw Error("The history file " + quoted(file) +
                    " is a link to a missing file. It was left as it is.");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = errno;
        throw Error("The history file " + quoted(file) + " could not be created (" +
                    systemReason(error) + ").");
    }
    ::close(fd);
    return true;
}

} // namespace

HistoryLocationFiles::HistoryLocationFiles(fs::path dataHome)
    : m_dataHome(std::move(dataHome))
{}

HistoryLocationFiles HistoryLocationFiles::exactly(fs::path file)
{
    HistoryLocationFiles location;
    location.m_file = std::move(file);
    return location;
}

fs::path HistoryLocationFiles::dataHome()
{
    if (std::optional<fs::path> folder = xdg::dataHome())
        return *folder;
    throw Error("The home folder could not be found.");
}

fs::path HistoryLocationFiles::expectedFile(const fs::path &home)
{
    fs::path legacy = home / "Drovik" / "history.store";
    if (somethingAt(legacy))
        return legacy;
    return home / "Ombrel" / "history.store";
}

fs::path HistoryLocationFiles::locateFile(const fs::path &home)
{
    makeFolders(home);
    fs::path legacy = home / "Drovik" / "history.store";
    if (somethingAt(legacy))
        return legacy;
    // A legacy folder linked to a place that is missing (a disk not mounted yet) may hold the
    // user's history, so no fresh store is made elsewhere instead.
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(legacy.parent_path(), ignored)) &&
        !somethingAt(legacy.parent_path() / "."))
        throw Error("The history folder " + quoted(legacy.parent_path()) +
                    " is a link to a folder that is not there. It was left as it is.");
    fs::path folder = home / "Ombrel";
    makeFolders(folder);
    return folder / "history.store";
}

HistoryLocation::StoreFile HistoryLocationFiles::prepare() const
{
    fs::path file = m_dataHome ? locateFile(*m_dataHome) : m_file;
    bool fresh = prepareFile(file);
    return StoreFile{std::move(file), fresh};
}

std::optional<std::string> HistoryLocationFiles::writeProblem(const fs::path &file) const
{
    return platform::writeProblem(file);
}

} // namespace ombrel::platform
