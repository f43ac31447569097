#pragma once

#include "ActivityCategory.h"
#include "Json.h"
#include "Uuid.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// One classification rule: an application (by bundle identifier) or a website (by hostname),
// the category it gets, and whether its activity is left out of tracking, reports and exports.
struct TrackingRule
{
    enum class Kind { app, domain };

    Uuid id;
    Kind kind = Kind::app;
    std::string value; // bundle identifier or hostname
    ActivityCategory category = ActivityCategory::uncategorized;
    bool excluded = false;

    TrackingRule() = default;
    // Stores `value` lower-cased and then trimmed of white space and line breaks at both ends;
    // the other fields as given.
    TrackingRule(
        Uuid id, Kind kind, std::string_view value, ActivityCategory category, bool excluded);

    // "app" or "domain".
    [[nodiscard]] static std::string_view rawValue(Kind kind);
    // The kind whose raw text is exactly `raw`, or none.
    [[nodiscard]] static std::optional<Kind> kindFromRaw(std::string_view raw);
    // [app, domain].
    [[nodiscard]] static const std::array<Kind, 2> &allKinds();

    bool operator==(const TrackingRule &) const = default;

    [[nodiscard]] Json toJson() const;
    // Keeps the stored value exactly as it is: decoding never normalises.
    [[nodiscard]] static TrackingRule fromJson(const Json &json);
};

} // namespace ombrel
