#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace ombrel::test {

// Every byte of a file; empty when it cannot be read.
inline std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file with exactly `bytes`, making its folder first when it is missing.
inline void writeBytes(const std::filesystem::path &file, const std::string &bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The permission bits of what is at `path` (after links), or 0xFFFFFFFF when nothing is there.
inline unsigned mode(const std::filesystem::path &path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return 0xFFFFFFFFu;
    return info.st_mode & 07777u;
}

} // namespace ombrel::test
