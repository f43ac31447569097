#pragma once

#include "FocusSession.h"
#include "Json.h"
#include "SessionKind.h"

#include <cstdint>
#include <optional>

namespace ombrel {

// The persisted state of the timer engine. Deliberately without equality.
struct TimerSnapshot
{
    std::optional<FocusSession> session; // the session in progress
    std::int64_t completedFocusCount = 0;
    SessionKind nextKind = SessionKind::focus;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static TimerSnapshot fromJson(const Json &json);
};

} // namespace ombrel
