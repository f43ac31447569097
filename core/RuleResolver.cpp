#include "RuleResolver.h"

#include "Text.h"

#include <string>

namespace ombrel {

namespace {

// The identity's texts as rules compare them, worked out once per call rather than per rule.
struct Subject
{
    const std::optional<std::string> &domain;
    std::string bundleID; // lower-cased

    explicit Subject(const ActivityIdentity &identity)
        : domain(identity.domain)
        , bundleID(text::lowercased(identity.bundleID))
    {}

    [[nodiscard]] bool matchesDomain(const TrackingRule &rule) const
    {
        return rule.kind == TrackingRule::Kind::domain && domain &&
               text::canonicallyEqual(rule.value, *domain);
    }
    [[nodiscard]] bool matchesApp(const TrackingRule &rule) const
    {
        return rule.kind == TrackingRule::Kind::app && text::canonicallyEqual(rule.value, bundleID);
    }
};

} // namespace

ActivityCategory RuleResolver::category(const ActivityIdentity &identity,
                                        std::span<const TrackingRule> rules)
{
    // The last match wins, so walk from the end (plain reverse iterators: clang 15 cannot build
    // the ranges reverse view of libstdc++ 12).
    Subject subject(identity);
    if (subject.domain) {
        for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
            if (subject.matchesDomain(*rule))
                return rule->category;
    }
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
        if (subject.matchesApp(*rule))
            return rule->category;
    return ActivityCategory::uncategorized;
}

bool RuleResolver::isExcluded(const ActivityIdentity &identity, std::span<const TrackingRule> rules)
{
    Subject subject(identity);
    for (const TrackingRule &rule : rules)
        if (rule.excluded && (subject.matchesDomain(rule) || subject.matchesApp(rule)))
            return true;
    return false;
}

} // namespace ombrel
