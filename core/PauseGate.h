#pragma once

#include "BlockList.h"
#include "BlockedApp.h"

#include <optional>
#include <string_view>

namespace ombrel {

class PomodoroEngine;

// Decides, each time an application comes to the front, whether the pause panel should cover
// it, stay, go away, or nothing should happen. Clock readings are the monotonic awake time in
// seconds, the same clock on every call. The caller performs what the gate answers.
class PauseGate
{
public:
    // The quiet time after covering, in seconds: an unlisted application that comes to the
    // front within it does not remove the cover (hiding the blocked applications brings others
    // forward for a moment).
    static constexpr double settling = 1.2;

    struct Action
    {
        enum class Kind {
            cover,   // show the pause panel for `app` and hide the blocked applications
            none,    // do nothing
            hold,    // keep the cover and make the panel the key window again
            uncover, // fade the panel out
        };

        Kind kind = Kind::none;
        std::optional<BlockedApp> app; // only for cover

        [[nodiscard]] static Action cover(BlockedApp app) { return {Kind::cover, std::move(app)}; }
        [[nodiscard]] static Action none() { return {Kind::none, std::nullopt}; }
        [[nodiscard]] static Action hold() { return {Kind::hold, std::nullopt}; }
        [[nodiscard]] static Action uncover() { return {Kind::uncover, std::nullopt}; }

        bool operator==(const Action &) const = default;
    };

    PauseGate() = default;

    // The application currently covered, as listed; none while the gate is open.
    [[nodiscard]] const std::optional<BlockedApp> &app() const { return m_app; }

    // `bundleID` has come to the front at clock reading `now`. A listed application gets (or
    // refreshes) the cover and restarts the settling time; an unlisted one holds the cover
    // until the settling time is over and removes it from then on (at its very end included).
    // While the list is not active, any cover is removed.
    [[nodiscard]] Action front(std::string_view bundleID,
                               const BlockList &list,
                               const PomodoroEngine &engine,
                               double now);

    // Removes the cover, if any. The settling time is left as it is.
    [[nodiscard]] Action end();

    bool operator==(const PauseGate &) const = default;

private:
    std::optional<BlockedApp> m_app;
    double m_settled = 0; // before this reading an unlisted application keeps the cover
};

} // namespace ombrel
