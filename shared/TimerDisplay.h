#pragma once

#include "Appearance.h"
#include "Date.h"
#include "Json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// The timer as the user should see it outside the application's windows. The application writes
// it to the shared container for the widget; the desktop timer and the timer face draw it. While
// running it carries the deadline, so readers advance the countdown without new writes.
struct TimerDisplay
{
    // The widget kind whose timelines are reloaded after each write.
    static constexpr std::string_view kWidgetKind = "org.ombrel.timer";
    // The shared container: this folder inside $XDG_RUNTIME_DIR, holding kFileName.
    static constexpr std::string_view kContainerName = "group.org.ombrel.shared";
    static constexpr std::string_view kFileName = "timer.json";
    // A reader takes no file larger than this: a timer state is well under a kilobyte.
    static constexpr std::uintmax_t kMaximumFileSize = 64 * 1024;

    std::string title;                    // of the current or next session kind
    double duration = 0;                  // seconds planned for the session
    double remaining = 0;                 // seconds left when the value was made
    std::optional<Date> deadline;         // only while running: when the session ends
    bool paused = false;                  // true while the session is paused
    std::optional<Appearance> appearance; // the user's choice; absent only in sample values

    bool operator==(const TimerDisplay &) const = default;

    // Seconds left at `at`, within 0 and `duration`. A value that is not a number counts as 0.
    [[nodiscard]] double seconds(Date at) const;
    // The elapsed fraction at `at`, 0 at the start and 1 at the end, always within 0 and 1; a
    // duration under a second counts as one second.
    [[nodiscard]] double progress(Date at) const;
    // Whether this value looks the same as `previous`, so that writing it again can be skipped:
    // running values whose deadlines differ by less than a second match.
    [[nodiscard]] bool matches(const TimerDisplay &previous) const;

    // The stored form: the keys in field order, "deadline" and "appearance" only when present.
    // Throws EncodingError for a number that is not finite or a title that is not UTF-8.
    [[nodiscard]] Json toJson() const;
    // Requires "title", "duration", "remaining" and "paused"; ignores unknown keys; a wrong type
    // or an unknown appearance throws DecodingError. A null deadline or appearance is absent.
    [[nodiscard]] static TimerDisplay fromJson(const Json &json);

    // The shared container of this session's programs, whether it exists yet or not; none
    // when $XDG_RUNTIME_DIR is not set to an absolute path of an existing folder.
    [[nodiscard]] static std::optional<std::filesystem::path> containerFolder();
    // kFileName inside containerFolder(), or none.
    [[nodiscard]] static std::optional<std::filesystem::path> file();
    // The state in `file`; none when the file is missing, too large, unreadable or not a
    // timer state. Readers show "no timer state" then and report nothing.
    [[nodiscard]] static std::optional<TimerDisplay> read(const std::filesystem::path &file);
};

// "MM:SS" of `seconds` rounded up to a whole second, the minutes not capped at 59 or 99 (7200 s
// is "120:00"). Values that are not finite or not above 0 show "00:00", and values beyond
// 99999:59 show that, so no number of seconds ever overflows an integer.
[[nodiscard]] std::string clockText(double seconds);

} // namespace ombrel
