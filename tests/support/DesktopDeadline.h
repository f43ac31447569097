#pragma once

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace ombrel::test {

// How long a desktop test waits for what it asked of a real X server, window manager,
// compositor, bus, browser or program before it counts as failed: 20 s, times the positive
// number in OMBREL_TEST_DEADLINE_SCALE (for example 3 on a slow or loaded machine). Tests wait
// for the condition itself, so this only bounds how long a missing answer takes to fail.
[[nodiscard]] inline int desktopDeadlineMs()
{
    static const int milliseconds = [] {
        constexpr double kBaseMs = 20000;
        double scale = 1;
        if (const char *text = std::getenv("OMBREL_TEST_DEADLINE_SCALE")) {
            double parsed = 0;
            const char *end = text + std::strlen(text);
            auto [rest, error] = std::from_chars(text, end, parsed);
            if (error == std::errc() && rest == end && parsed > 0 && parsed <= 100)
                scale = parsed;
        }
        return static_cast<int>(kBaseMs * scale);
    }();
    return milliseconds;
}

[[nodiscard]] inline std::chrono::milliseconds desktopDeadline()
{
    return std::chrono::milliseconds(desktopDeadlineMs());
}

} // namespace ombrel::test
