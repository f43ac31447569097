#pragma once

#include "TimerDisplay.h"

#include <optional>
#include <string>

namespace ombrel {

namespace platform {
class SharedContainer;
class TimelineReloader;
} // namespace platform

// Writes the shared timer state for the widget and then asks the widget host to reload. Used on
// the GUI thread only.
class TimerStatePublisher
{
public:
    // What a publish did, and the message to show for it, if any.
    struct Outcome
    {
        enum class Kind { noContainer, unchanged, written, failed };
        Kind kind = Kind::noContainer;
        // Set for the first failure after a success (or after the start): a write that keeps
        // failing reports itself once, not at every checkpoint.
        std::optional<std::string> message;
    };

    static constexpr std::string_view kFailurePrefix = "The desktop widget could not update. ";

    // Both must outlive the publisher.
    TimerStatePublisher(platform::SharedContainer &container, platform::TimelineReloader &reloader);

    // Writes `state` atomically as the container's timer.json unless the file already shows it
    // (lastState() matches it), then reloads the widget's timelines. Without a container nothing
    // is written or reported. A failed write keeps lastState(), so the next call tries again.
    Outcome publish(const TimerDisplay &state);

    // The last state written successfully by this process; none before the first.
    [[nodiscard]] const std::optional<TimerDisplay> &lastState() const { return m_lastState; }

private:
    platform::SharedContainer &m_container;
    platform::TimelineReloader &m_reloader;
    std::optional<TimerDisplay> m_lastState;
    bool m_failureReported = false;
};

} // namespace ombrel
