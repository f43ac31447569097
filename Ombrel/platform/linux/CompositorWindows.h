#pragma once

#include "platform/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace ombrel::platform {

// The applications of a compositor's window list, each once, in the order of its first window.
// `Window` is any record with an optional `application`.
template<typename Window>
[[nodiscard]] std::vector<RunningApplication> applicationsOf(const std::vector<Window> &windows)
{
    std::vector<RunningApplication> running;
    for (const Window &window : windows) {
        if (!window.application)
            continue;
        const bool known = std::any_of(running.begin(), running.end(), [&](const auto &app) {
            return app.id == window.application->id;
        });
        if (!known)
            running.push_back(*window.application);
    }
    return running;
}

} // namespace ombrel::platform
