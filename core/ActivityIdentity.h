#pragma once

#include "Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// What was in front: an application and, for an enabled browser, the host of its front tab.
struct ActivityIdentity
{
    std::string bundleID; // as the platform reports it, case kept
    std::string appName;
    std::optional<std::string> domain;

    // Canonical equivalence of each text (a precomposed "é" equals "e" + U+0301), as the rules
    // compare them; case matters, and no domain differs from every domain, the empty one too.
    // This is the equality that coalescing and the report rows use.
    [[nodiscard]] bool operator==(const ActivityIdentity &other) const;

    // The normalised host of an http or https address handed over by a browser: lower case,
    // without user information, port, path, query or fragment, with one leading "www." removed.
    // Anything else (other schemes, no host, malformed or oversized text) gives none. The host
    // "www." itself gives the empty text.
    [[nodiscard]] static std::optional<std::string> hostname(std::string_view address);

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ActivityIdentity fromJson(const Json &json);
};

} // namespace ombrel
