#pragma once

#include "platform/FailureLog.h"

namespace ombrel::platform {

// Standard error, one line at a time, each flushed at once.
class FailureLogStderr final : public FailureLog
{
public:
    void write(std::string_view line) override;
};

} // namespace ombrel::platform
