#pragma once

#include <string_view>

namespace ombrel::platform {

// Where a failure of the settings or the history is told, besides the dashboard, to someone who
// started the program from a terminal: one line each (what failed, which file, why). Nothing
// else is written in normal use.
class FailureLog
{
public:
    virtual ~FailureLog() = default;

    // `line` has no line break of its own.
    virtual void write(std::string_view line) = 0;
};

} // namespace ombrel::platform
