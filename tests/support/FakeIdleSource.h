#pragma once

#include "platform/IdleSource.h"

#include <optional>

namespace ombrel::test {

// Idle seconds as the test sets them; none is a desktop that does not say.
class FakeIdleSource final : public platform::IdleSource
{
public:
    std::optional<double> value = 0.0;
    std::optional<double> lastThreshold;

    [[nodiscard]] std::optional<double> idleSeconds(double threshold) override
    {
        lastThreshold = threshold;
        return value;
    }
};

} // namespace ombrel::test
