#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

// Where the timer stands: nothing started, counting down, or holding a started session.
enum class TimerPhase { ready, running, paused };

// "ready", "running", "paused".
[[nodiscard]] std::string_view rawValue(TimerPhase phase);
// The phase whose raw text is exactly `raw` (case matters), or none.
[[nodiscard]] std::optional<TimerPhase> timerPhaseFromRaw(std::string_view raw);
// ready, running, paused.
[[nodiscard]] const std::array<TimerPhase, 3> &allTimerPhases();

} // namespace ombrel
