/*
 * Holds the logic behind the app and website rules as functions that work on lists passed in and
 * return new values, leaving the input unchanged. Searches filter copies in their given order.
 * Lookups, removals and the duplicate check share one comparison, by kind and lowercased value.
 */
#include "views/settings/AppRulesState.h"

#include "ActivityIdentity.h"
#include "Text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ombrel::AppRulesState {

namespace {

// The caller lowercases the value it asks for. The rule's own value is compared as stored, so it
// matches only if it is lowercase too.
bool sameValue(const TrackingRule &rule, TrackingRule::Kind kind, const std::string &lowered)
{
    return rule.kind == kind && rule.value == lowered;
}

} // namespace

const std::array<CategoryOption, 6> &categoryOptions()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<CategoryOption, 6> options = {{
        {ActivityCategory::work, u"Work"_s},
        {ActivityCategory::communication, u"Communication"_s},
        {ActivityCategory::learning, u"Learning"_s},
        {ActivityCategory::entertainment, u"Entertainment"_s},
        {ActivityCategory::other, u"Other"_s},
        {ActivityCategory::uncategorized, u"Uncategorized"_s},
    }};
    return options;
}

QString categoryLabel(ActivityCategory category)
{
    for (const CategoryOption &option : categoryOptions())
        if (option.category == category)
            return option.label;
    return {};
}

bool matches(const QString &text, const QString &search)
{
    return search.isEmpty() || text.contains(search, Qt::CaseInsensitive);
}

std::vector<ApplicationChoice> appRows(const std::vector<ApplicationChoice> &rows,
                                       const QString &search)
{
    std::vector<ApplicationChoice> kept;
    for (const ApplicationChoice &row : rows) {
        if (matches(QString::fromStdString(row.name), search) ||
            matches(QString::fromStdString(row.id), search))
            kept.push_back(row);
    }
    return kept;
}

std::vector<TrackingRule> websiteRows(const std::vector<TrackingRule> &rules, const QString &search)
{
    std::vector<TrackingRule> kept;
    for (const TrackingRule &rule : rules) {
        if (rule.kind == TrackingRule::Kind::domain &&
            matches(QString::fromStdString(rule.value), search))
            kept.push_back(rule);
    }
    return kept;
}

RowState
rowState(const std::vector<TrackingRule> &rules, TrackingRule::Kind kind, const std::string &value)
{
    const std::string lowered = text::lowercased(value);
    // Searches from the end, so the last matching rule wins: with work first and learning second
    // for the same host, the result is learning. No match gives a default state.
    const auto last = std::find_if(rules.rbegin(), rules.rend(), [&](const TrackingRule &rule) {
        return sameValue(rule, kind, lowered);
    });
    if (last == rules.rend())
        return {};
    return {last->category, last->excluded};
}

std::vector<TrackingRule> withoutRule(const std::vector<TrackingRule> &rules,
                                      TrackingRule::Kind kind,
                                      const std::string &value)
{
    const std::string lowered = text::lowercased(value);
    std::vector<TrackingRule> kept = rules;
    // Removes every match, not just the last, or an earlier duplicate would take effect in
    // rowState.
    std::erase_if(kept, [&](const TrackingRule &rule) { return sameValue(rule, kind, lowered); });
    return kept;
}

QString websiteError()
{
    return u"Enter a hostname without a URL scheme or path."_s;
}

bool canAddWebsite(const QString &typed)
{
    return !typed.trimmed().isEmpty();
}

std::optional<std::string> websiteHost(const QString &typed)
{
    const std::string entered = text::lowercased(text::trimmed(typed.toStdString()));
    // This must run before the prefix adds its own slashes. It turns away a full URL or a path
    // such as example.com/news.
    if (entered.find('/') != std::string::npos || entered.find(' ') != std::string::npos)
        return std::nullopt;
    std::optional<std::string> host = ActivityIdentity::hostname("https://" + entered);
    // A host without a dot, such as localhost, is refused. The result is the parsed host, not the
    // typed text.
    if (!host || host->find('.') == std::string::npos)
        return std::nullopt;
    return host;
}

// A website rule with the same value does not block the app, and an empty list allows any id.
bool canAddApp(const std::vector<TrackingRule> &rules, const std::string &id)
{
    const std::string lowered = text::lowercased(id);
    return std::none_of(rules.begin(), rules.end(), [&](const TrackingRule &rule) {
        return sameValue(rule, TrackingRule::Kind::app, lowered);
    });
}

} // namespace ombrel::AppRulesState
