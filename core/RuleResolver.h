#pragma once

#include "ActivityCategory.h"
#include "ActivityIdentity.h"
#include "TrackingRule.h"

#include <span>

namespace ombrel {

// Applies the user's rules to an activity identity. Holds no data.
//
// A website rule matches an identity whose domain is exactly its value (no subdomains); an
// application rule matches when its value equals the identity's bundle identifier lower-cased.
// Texts compare by canonical equivalence and nothing else, so a decoded rule whose value holds
// capitals matches no application.
class RuleResolver
{
public:
    RuleResolver() = delete;

    // The category of the last matching website rule, else of the last matching application
    // rule, else uncategorized. Exclusion plays no part here.
    [[nodiscard]] static ActivityCategory category(const ActivityIdentity &identity,
                                                   std::span<const TrackingRule> rules);

    // True when any excluding rule matches the identity, by website or by application.
    [[nodiscard]] static bool isExcluded(const ActivityIdentity &identity,
                                         std::span<const TrackingRule> rules);
};

} // namespace ombrel
