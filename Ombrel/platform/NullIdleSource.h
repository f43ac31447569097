#pragma once

#include "platform/IdleSource.h"

namespace ombrel::platform {

// A desktop that does not say how long the user has been away.
class NullIdleSource final : public IdleSource
{
public:
    [[nodiscard]] std::optional<double> idleSeconds(double) override { return std::nullopt; }
};

} // namespace ombrel::platform
