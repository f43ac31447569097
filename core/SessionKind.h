#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ombrel {

enum class SessionKind { focus, shortBreak, longBreak };

// The raw text, as stored: "focus", "shortBreak", "longBreak".
[[nodiscard]] std::string_view rawValue(SessionKind kind);
// The display title: "Focus", "Short break", "Long break".
[[nodiscard]] std::string_view title(SessionKind kind);
// The kind whose raw text is exactly `raw` (case matters), or none.
[[nodiscard]] std::optional<SessionKind> sessionKindFromRaw(std::string_view raw);
// focus, shortBreak, longBreak.
[[nodiscard]] const std::array<SessionKind, 3> &allSessionKinds();

} // namespace ombrel
