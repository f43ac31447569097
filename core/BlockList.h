#pragma once

#include "BlockedApp.h"
#include "Json.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ombrel {

class PomodoroEngine;

// The pausing setting: whether it is on, and the applications chosen, in the order added.
struct BlockList
{
    bool enabled = false;
    std::vector<BlockedApp> apps;

    // The first entry whose identifier equals `bundleID` ignoring case, as it is listed, or none.
    [[nodiscard]] std::optional<BlockedApp> app(std::string_view bundleID) const;

    // Appends `app` when its identifier is not listed; otherwise removes every entry with that
    // identifier ignoring case (a stored list may hold it twice). The given name plays no part.
    void toggle(const BlockedApp &app);

    // True only while pausing is on, some application is listed and the engine runs a focus
    // session: breaks and paused sessions never pause applications.
    [[nodiscard]] bool active(const PomodoroEngine &engine) const;

    bool operator==(const BlockList &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static BlockList fromJson(const Json &json);
};

} // namespace ombrel
