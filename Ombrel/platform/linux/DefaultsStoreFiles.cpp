#include "platform/linux/DefaultsStoreFiles.h"

#include "Error.h"
#include "XdgFolders.h"
#include "platform/linux/UserFolders.h"

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ombrel::platform {

namespace {

std::string reason(int error)
{
    return std::generic_category().message(error);
}

[[noreturn]] void failRead(const std::filesystem::path &file, const std::string &why)
{
    throw Error("The settings file \"" + file.string() + "\" could not be read (" + why + ").");
}

[[noreturn]] void failWrite(const std::filesystem::path &file, const std::string &why)
{
    throw Error("The settings file \"" + file.string() + "\" could not be written (" + why + ").");
}

void checkName(std::string_view name, std::string_view what)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw Error("\"" + std::string(name) + "\" is not a valid settings " + std::string(what) +
                    ".");
}

// Closes a descriptor on every path out of a function.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] int get() const { return m_fd; }
    // Closes now and reports the error, since a failed close can be the first sign of a lost
    // write.
    [[nodiscard]] int close()
    {
        int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Settings are a few kilobytes; anything this large is not a settings file, and is never read
// into memory whole.
constexpr off_t kLargestFile = 16 * 1024 * 1024;

// Whether `file` is a link (whatever its target).
bool isLink(const std::filesystem::path &file)
{
    struct stat info
    {
    };
    return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<std::string> readFile(const std::filesystem::path &file)
{
    // Non-blocking, so that a pipe put in the file's place is refused below instead of
    // hanging the start-up; it changes nothing for a regular file.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        // Only a file that is not there counts as absent. Anything else (no permission, a broken
        // disk, a folder in the way) must not be mistaken for "no settings yet", or the next save
        // would replace the user's settings with the defaults.
        // A link whose target is missing may point to a disk that is not mounted yet: taking it
        // for "no settings" would let the next save replace the link with the defaults.
        if (error == ENOENT && isLink(file))
            failRead(file, "it is a link to a file that is not there");
        if (error == ENOENT)
            return std::nullopt;
        failRead(file, reason(error));
    }
    Descriptor descriptor(fd);
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        failRead(file, reason(errno));
    if (!S_ISREG(info.st_mode))
        failRead(file, "it is not a regular file");
    if (info.st_size > kLargestFile)
        failRead(file, "it is larger than 16 MiB");

    std::string bytes;
    std::vector<char> buffer(16 * 1024);
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failRead(file, reason(errno));
        }
        if (n == 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
        // It may be growing while it is read.
        if (bytes.size() > static_cast<std::size_t>(kLargestFile))
            failRead(file, "it is larger than 16 MiB");
    }
    return bytes;
}

// Creates every missing folder of `folder`, private to the user.
void makeFolders(const std::filesystem::path &folder, const std::filesystem::path &file)
{
    std::filesystem::path failedAt;
    if (std::error_code error = makePrivateFolders(folder, failedAt))
        failWrite(file,
                  error == std::errc::not_a_directory
                      ? "\"" + failedAt.string() + "\" is not a folder"
                      : error.message());
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path &file)
{
    const char *next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, next, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWrite(file, reason(errno));
        }
        next += n;
        left -= static_cast<std::size_t>(n);
    }
}

void syncFolder(const std::filesystem::path &folder, const std::filesystem::path &file)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWrite(file, reason(errno));
    Descriptor descriptor(fd);
    if (::fsync(fd) != 0)
        failWrite(file, reason(errno));
}

} // namespace

DefaultsStoreFiles::DefaultsStoreFiles(std::filesystem::path root, std::string domain)
    : m_root(std::move(root))
    , m_domain(std::move(domain))
{
    checkName(m_domain, "domain");
}

std::filesystem::path DefaultsStoreFiles::configHome()
{
    if (std::optional<std::filesystem::path> folder = xdg::configHome())
        return *folder;
    throw Error("The settings folder could not be found because the home folder is not known.");
}

std::filesystem::path DefaultsStoreFiles::fileFor(std::string_view domain,
                                                  std::string_view key) const
{
    checkName(domain, "domain");
    checkName(key, "key");
    return m_root / std::string(domain) / (std::string(key) + ".json");
}

std::string DefaultsStoreFiles::location(std::string_view key) const
{
    try {
        return fileFor(m_domain, key).string();
    } catch (const Error &) {
        return (m_root / std::string(m_domain)).string();
    }
}

std::optional<std::string> DefaultsStoreFiles::data(std::string_view key) const
{
    return readFile(fileFor(m_domain, key));
}

std::optional<std::string> DefaultsStoreFiles::persistentDomainData(std::string_view domain,
                                                                    std::string_view key) const
{
    return readFile(fileFor(domain, key));
}

void DefaultsStoreFiles::setData(std::string_view key, std::string_view bytes)
{
    const std::filesystem::path file = fileFor(m_domain, key);
    makeFolders(file.parent_path(), file);
    // Through a link, the link's target is written and the link stays, so that settings kept
    // elsewhere on purpose stay there. A target that is missing is not made: it may be on a disk
    // that is not mounted yet.
    std::filesystem::path target = file;
    if (isLink(file)) {
        std::error_code error;
        target = std::filesystem::canonical(file, error);
        if (error == std::errc::no_such_file_or_directory)
            failWrite(file, "it is a link to a file that is not there");
        if (error)
            failWrite(file, error.message());
    }
    const std::filesystem::path folder = target.parent_path();
    if (std::optional<std::string> problem = writeProblem(target))
        failWrite(file, *problem);

    // The temporary file lives in the same folder, so the rename below never crosses a file
    // system and either the old or the new bytes are in place at every moment.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (folder / name).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        failWrite(file, reason(errno));
    Descriptor descriptor(fd);
    try {
        if (::fchmod(fd, 0600) != 0)
            failWrite(file, reason(errno));
        writeAll(fd, bytes, file);
        if (::fsync(fd) != 0)
            failWrite(file, reason(errno));
        if (int error = descriptor.close(); error != 0)
            failWrite(file, reason(error));
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            failWrite(file, reason(errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Until the folder itself is on disk, a crash could bring the old entry back; the caller
    // must not be told the settings are saved before that.
    syncFolder(folder, file);
}

} // namespace ombrel::platform
