#pragma once

#include "ActivityCategory.h"
#include "TrackingRule.h"
#include "model/ApplicationChoice.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::AppRulesState {

// The six categories in their offered order, each with its label ("Work" … "Uncategorized").
struct CategoryOption
{
    ActivityCategory category;
    QString label;
};
[[nodiscard]] const std::array<CategoryOption, 6> &categoryOptions();
[[nodiscard]] QString categoryLabel(ActivityCategory category);

// Whether `text` contains `search`, ignoring letter case only; an empty search matches all.
[[nodiscard]] bool matches(const QString &text, const QString &search);

// The Apps section's rows: those whose name, or else whose id, matches the search, in the
// order given.
[[nodiscard]] std::vector<ApplicationChoice> appRows(const std::vector<ApplicationChoice> &rows,
                                                     const QString &search);
// The Websites section's rows: the website rules in stored order whose value matches.
[[nodiscard]] std::vector<TrackingRule> websiteRows(const std::vector<TrackingRule> &rules,
                                                    const QString &search);

// What a row shows: the last rule of its kind whose value equals the row's value in lower
// case decides; without one, uncategorized and not excluded.
struct RowState
{
    ActivityCategory category = ActivityCategory::uncategorized;
    bool excluded = false;
    bool operator==(const RowState &) const = default;
};
[[nodiscard]] RowState
rowState(const std::vector<TrackingRule> &rules, TrackingRule::Kind kind, const std::string &value);

// The rules left after the trash button of a website row: every rule of that kind and value.
[[nodiscard]] std::vector<TrackingRule> withoutRule(const std::vector<TrackingRule> &rules,
                                                    TrackingRule::Kind kind,
                                                    const std::string &value);

// The one message of every refused website.
[[nodiscard]] QString websiteError();
// "Add" is enabled once the typed text holds more than blanks.
[[nodiscard]] bool canAddWebsite(const QString &typed);
// The host a typed website is stored under: trimmed, lower case, without "www." or a port.
// None for text with a scheme, a path or an inner space, and for a name without a dot.
[[nodiscard]] std::optional<std::string> websiteHost(const QString &typed);

// Whether an application with this id may be added: no app rule holds it yet (letter case
// ignored).
[[nodiscard]] bool canAddApp(const std::vector<TrackingRule> &rules, const std::string &id);

} // namespace ombrel::AppRulesState
