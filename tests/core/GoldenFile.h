#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace ombrel::test {

// Compares `actual` byte for byte with the file `name` under the golden folder. On a mismatch
// the actual text is written to `<name>.fail` in the working folder, so that the two can be
// compared with any diff tool, and the first differing byte is reported.
inline ::testing::AssertionResult matchesGoldenFile(const std::string &actual,
                                                    const std::string &name)
{
    const std::string path = std::string(OMBREL_GOLDEN_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "cannot read golden file " << path;
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected == actual)
        return ::testing::AssertionSuccess();

    std::string failPath = name + ".fail";
    std::ofstream(failPath, std::ios::binary) << actual;
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    std::ostringstream context;
    context << "differs from " << path << " at byte " << at << " (expected " << expected.size()
            << " bytes, got " << actual.size() << "); actual text written to " << failPath;
    return ::testing::AssertionFailure() << context.str();
}

} // namespace ombrel::test
