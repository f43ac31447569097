#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace ombrel::test {

// A fresh private folder under $TMPDIR (or /tmp), or under a folder of the caller's choice,
// removed with everything in it at the end.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : TemporaryFolder(defaultBase())
    {}
    explicit TemporaryFolder(const std::filesystem::path &base)
    {
        std::string pattern = (base / "ombrel-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("could not create a temporary folder in " + base.string());
        m_path = pattern;
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(
            m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        // A test may have taken permissions away; give them back so that everything goes.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
             it != std::filesystem::recursive_directory_iterator();
             it.increment(ignored))
            std::filesystem::permissions(it->path(),
                                         std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add,
                                         ignored);
        std::filesystem::remove_all(m_path, ignored);
    }

    [[nodiscard]] const std::filesystem::path &path() const { return m_path; }

    // $TMPDIR when it is an absolute path, else /tmp.
    [[nodiscard]] static std::filesystem::path defaultBase()
    {
        const char *base = std::getenv("TMPDIR");
        return base && base[0] == '/' ? base : "/tmp";
    }

private:
    std::filesystem::path m_path;
};

} // namespace ombrel::test
