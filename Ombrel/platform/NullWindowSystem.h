#pragma once

#include "platform/WindowSystem.h"

namespace ombrel::platform {

// A desktop whose windows cannot be seen (a Wayland session without a compositor adapter, or no
// display at all): it can do nothing, says so, and reports no front application.
class NullWindowSystem final : public WindowSystem
{
public:
    using WindowSystem::WindowSystem;

    [[nodiscard]] Capabilities capabilities() const override { return {}; }
    [[nodiscard]] std::optional<RunningApplication> frontApplication() const override
    {
        return std::nullopt;
    }
    [[nodiscard]] std::vector<RunningApplication> runningApplications() const override
    {
        return {};
    }
    void hide(const QString &) override {}
    void unhide(const QString &) override {}
    void activate(const QString &) override {}
    bool open(const QString &) override { return false; }
};

} // namespace ombrel::platform
