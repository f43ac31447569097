#pragma once

#include "Json.h"
#include "TimerConfiguration.h"
#include "Uuid.h"

#include <string>

namespace ombrel {

// A named timer configuration that the user keeps and picks for sessions.
struct FocusProfile
{
    Uuid id;
    std::string name; // as the user gave it, never trimmed here
    TimerConfiguration timer;

    // Judges only: the trimmed name has 1 to 40 user-perceived characters, focus and long break
    // are finite and within 60 to 7200 s, the short break within 60 to 3600 s.
    [[nodiscard]] bool isValid() const;

    bool operator==(const FocusProfile &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static FocusProfile fromJson(const Json &json);
};

} // namespace ombrel
