/*
 * Rewrites the process's own environment variables and makes the folders they name, so that code
 * run afterwards sees the same zone, locale and home on each machine. A failure throws part way,
 * with the variables set so far left in place.
 */
#include "TestEnvironment.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace ombrel::test {

namespace {

void makePrivateFolder(const std::filesystem::path &path)
{
    std::error_code error;
    // An existing folder is no error here, so a second run reuses what the first one left.
    std::filesystem::create_directories(path, error);
    if (error)
        throw std::runtime_error("could not create the test folder " + path.string() + ": " +
                                 error.message());
    // XDG_RUNTIME_DIR must be private to the user; the others are kept private too.
    if (::chmod(path.c_str(), 0700) != 0)
        throw std::runtime_error("could not make the test folder private: " + path.string());
}

void set(const char *name, const std::string &value)
{
    ::setenv(name, value.c_str(), 1);
}

} // namespace

void enterTestEnvironment(const std::filesystem::path &root)
{
    set("TZ", "UTC");
    set("LANG", "C.UTF-8");
    set("LC_ALL", "C.UTF-8");
    ::unsetenv("LANGUAGE");
    ::tzset();

    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &[name, relative] : folders) {
        const std::filesystem::path path = root / relative;
        // The folder comes first, so a variable is set only once its folder exists.
        makePrivateFolder(path);
        set(name, path.string());
    }
}

} // namespace ombrel::test
