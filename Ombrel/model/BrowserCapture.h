#pragma once

#include "ActivityIdentity.h"
#include "SupportedBrowser.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ombrel {

struct Preferences;

// Which browser is being sampled and the last hostname taken for it. Every change of target
// (and every reset) increases the generation, so an answer to a question asked before the
// change is refused. A plain value, used from the GUI thread.
struct BrowserCapture
{
    std::optional<SupportedBrowser> browser;
    std::optional<std::string> domain;
    std::uint64_t generation = 0;

    // Targets the browser in front when it may be read: present, `active` (awake, in the
    // session, storage working, not idle), tracking on, the browser enabled and the identity
    // not excluded by a rule. Anything else targets none. An unchanged target keeps the domain.
    void retarget(const std::optional<ActivityIdentity> &identity,
                  const Preferences &preferences,
                  bool active);
    // Forgets the target and its domain.
    void reset();
    // Takes `hostname` (none included) when the answer belongs to the current target.
    [[nodiscard]] bool accept(const std::optional<std::string> &hostname,
                              std::uint64_t queryGeneration);

    bool operator==(const BrowserCapture &) const = default;
};

} // namespace ombrel
