#pragma once

#include "platform/FailureLog.h"

#include <string>
#include <vector>

namespace ombrel::test {

// Keeps the lines the model would have written to standard error.
class FakeFailureLog final : public platform::FailureLog
{
public:
    std::vector<std::string> lines;

    void write(std::string_view line) override { lines.emplace_back(line); }
};

} // namespace ombrel::test
