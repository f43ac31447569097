#pragma once

#include "Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// An identity that many intervals hold at once: copies share one immutable copy of the texts,
// so that a history's rows of one application cost one copy of its texts, not one each. It
// stands for, converts to and compares as the identity it holds; the empty identity when made
// by default.
class SharedIdentity
{
public:
    SharedIdentity() = default;
    // Implicit, so that an identity can be given wherever an interval's identity is expected.
    SharedIdentity(ActivityIdentity identity);
    // The identity of these texts, so that it can be written out in braces like the identity.
    SharedIdentity(std::string bundleID, std::string appName, std::optional<std::string> domain)
        : SharedIdentity(
              ActivityIdentity{std::move(bundleID), std::move(appName), std::move(domain)})
    {}

    [[nodiscard]] const ActivityIdentity &get() const noexcept
    {
        return m_identity ? *m_identity : empty();
    }
    const ActivityIdentity &operator*() const noexcept { return get(); }
    const ActivityIdentity *operator->() const noexcept { return &get(); }
    operator const ActivityIdentity &() const noexcept { return get(); }

    // Copies of one shared identity are equal without looking at their texts.
    [[nodiscard]] bool operator==(const SharedIdentity &other) const
    {
        return m_identity == other.m_identity || get() == other.get();
    }
    [[nodiscard]] bool operator==(const ActivityIdentity &other) const { return get() == other; }

private:
    static const ActivityIdentity &empty() noexcept;

    std::shared_ptr<const ActivityIdentity> m_identity; // none for the empty identity
};

} // namespace ombrel
