/*
 * Builds tracking rules and converts them to and from JSON, with one table supplying the texts of
 * the kinds. A rule built from its parts has its value normalized, while a decoded rule keeps its
 * value as stored.
 */
#include "TrackingRule.h"

#include "EnumTable.h"
#include "Text.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<TrackingRule::Kind, 2> kKinds{{{
    {TrackingRule::Kind::app, "app"},
    {TrackingRule::Kind::domain, "domain"},
}}};
static_assert(kKinds.inDeclaredOrder());

} // namespace

// Lower-cases and trims the value, so "  Example.COM " is kept as "example.com", the form in which
// RuleResolver compares bundle identifiers.
TrackingRule::TrackingRule(
    Uuid id_, Kind kind_, std::string_view value_, ActivityCategory category_, bool excluded_)
    : id(id_)
    , kind(kind_)
    , value(text::trimmed(text::lowercased(value_)))
    , category(category_)
    , excluded(excluded_)
{}

std::string_view TrackingRule::rawValue(Kind k)
{
    return kKinds.raw(k);
}

std::optional<TrackingRule::Kind> TrackingRule::kindFromRaw(std::string_view raw)
{
    return kKinds.parse(raw);
}

const std::array<TrackingRule::Kind, 2> &TrackingRule::allKinds()
{
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<Kind, 2> kAll = kKinds.cases();
    return kAll;
}

Json TrackingRule::toJson() const
{
    Json j = Json::object();
    j["id"] = json::uuid(id);
    j["kind"] = std::string(rawValue(kind));
    j["value"] = value;
    // Qualified because the static member rawValue(Kind) hides the namespace's functions of that
    // name inside the class.
    j["category"] = std::string(ombrel::rawValue(category));
    j["excluded"] = excluded;
    return j;
}

TrackingRule TrackingRule::fromJson(const Json &j)
{
    json::object(j, "rule");
    TrackingRule rule;
    rule.id = json::requiredUuid(j, "id");
    rule.kind = json::toEnum<Kind>(json::required(j, "kind"), "kind", kindFromRaw);
    rule.value = json::requiredString(j, "value");
    rule.category = json::toEnum<ActivityCategory>(
        json::required(j, "category"), "category", activityCategoryFromRaw);
    rule.excluded = json::requiredBool(j, "excluded");
    return rule;
}

} // namespace ombrel
