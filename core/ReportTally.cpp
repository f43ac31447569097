#include "ReportTally.h"

#include "RuleResolver.h"
#include "SpanSweep.h"
#include "Text.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace ombrel::detail {

namespace {

// One slot per category; the count follows the list of categories.
constexpr std::size_t kCategoryCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(allActivityCategories())>>;

// What the rules make of one application and website pair. The resolver looks at nothing else
// of an identity, so the answer holds for every interval of the pair.
struct Resolution
{
    bool excluded;
    std::uint32_t app;
    std::int32_t site;
    std::uint32_t category;
};

struct PairKey
{
    std::string_view bundleID;
    const std::string *domain; // null when the identity has no website

    bool operator==(const PairKey &other) const
    {
        if (bundleID != other.bundleID || (domain == nullptr) != (other.domain == nullptr))
            return false;
        return domain == nullptr || *domain == *other.domain;
    }
};

// Identities are short texts that differ mostly at their ends (application names, numbered
// hosts), so the length and the first and last eight bytes make a good and cheap hash; a rare
// collision costs only a comparison.
std::size_t quickHash(std::string_view text)
{
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::size_t n = std::min<std::size_t>(text.size(), 8);
    if (n > 0) {
        std::memcpy(&head, text.data(), n);
        std::memcpy(&tail, text.data() + text.size() - n, n);
    }
    std::uint64_t h = (head ^ (tail * 0x9e3779b97f4a7c15ull) ^ text.size()) * 0xff51afd7ed558ccdull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

struct PairHash
{
    std::size_t operator()(const PairKey &key) const noexcept
    {
        std::size_t h = quickHash(key.bundleID);
        if (key.domain)
            h ^= quickHash(*key.domain) * 0xc4ceb9fe1a85ec53ull + 1;
        return h;
    }
};

// The canonical forms (NFC) of the texts that name rows, so that canonically equivalent texts
// share a row. An ASCII text, or one already composed, is its own form and costs no copy; the
// forms are worked out once per distinct application and website pair, never per interval.
class CanonicalForms
{
public:
    [[nodiscard]] std::string_view of(const std::string &text)
    {
        if (text::isAscii(text))
            return text;
        std::string form = text::nfc(text);
        if (form == text)
            return text;
        return m_forms.emplace_back(std::move(form));
    }

private:
    std::deque<std::string> m_forms; // stable addresses for the views handed out
};

std::uint32_t categoryIndex(ActivityCategory category)
{
    const auto &all = allActivityCategories();
    return static_cast<std::uint32_t>(std::find(all.begin(), all.end(), category) - all.begin());
}

} // namespace

ReportTally::ReportTally(std::span<const ActivityInterval> activity,
                         std::span<const FocusSession> sessions,
                         std::span<const TrackingRule> rules,
                         const DateInterval &bounds)
    : m_activity(activity)
{
    // Byte-exact pairs, so that most intervals cost one lookup; the rows group the canonical
    // forms, so that pairs which differ only in composition share their rows.
    std::unordered_map<PairKey, Resolution, PairHash> resolved;
    CanonicalForms forms;
    std::unordered_map<std::string_view, std::uint32_t> apps;
    std::unordered_map<std::string_view, std::int32_t> sites;

    std::vector<TimeSpan> spans;
    resolved.reserve(64);
    for (std::size_t i = 0; i < activity.size(); ++i) {
        const ActivityInterval &interval = activity[i];
        // The part inside the bounds, if it has any length; most of a long history has none.
        Date start = std::max(interval.span.start, bounds.start);
        Date end = std::min(interval.span.end, bounds.end);
        if (!(end > start))
            continue;
        const ActivityIdentity &identity = interval.identity;
        PairKey key{identity.bundleID, identity.domain ? &*identity.domain : nullptr};
        auto found = resolved.find(key);
        if (found == resolved.end()) {
            Resolution r{RuleResolver::isExcluded(identity, rules), 0, -1, 0};
            if (!r.excluded) {
                auto app = apps.try_emplace(forms.of(identity.bundleID),
                                            static_cast<std::uint32_t>(m_appIds.size()));
                if (app.second)
                    m_appIds.push_back(&identity.bundleID);
                r.app = app.first->second;
                if (identity.domain) {
                    auto site = sites.try_emplace(forms.of(*identity.domain),
                                                  static_cast<std::int32_t>(m_siteNames.size()));
                    if (site.second)
                        m_siteNames.push_back(&*identity.domain);
                    r.site = site.first->second;
                }
                r.category = categoryIndex(RuleResolver::category(identity, rules));
            }
            found = resolved.emplace(key, r).first;
        }
        const Resolution &r = found->second;
        if (r.excluded)
            continue;
        m_items.push_back({start, end, r.app, r.site, r.category, static_cast<std::uint32_t>(i)});
        spans.emplace_back(start, end);
    }
    m_screen = sweep::unionOf(std::move(spans));
    m_activeFocus = sweep::intersection(m_screen, FocusSession::runningFocus(sessions, bounds));
    for (const FocusSession &session : sessions)
        if (session.kind == SessionKind::focus && session.completed && session.endedAt &&
            bounds.contains(*session.endedAt))
            m_completions.push_back(*session.endedAt);
    std::sort(m_completions.begin(), m_completions.end());
}

template<typename Picks>
ReportTally::Rows ReportTally::collect(const Picks &picks, const DateInterval &range) const
{
    // Rows appear in the order their first interval comes, so that rows tied on seconds and
    // name keep that order through the stable sort.
    struct Slot
    {
        double seconds = 0;
        std::uint32_t lastSource = 0;
        bool seen = false;
    };
    std::vector<Slot> apps(m_appIds.size());
    std::vector<Slot> sites(m_siteNames.size());
    std::array<Slot, kCategoryCount> categories{};
    std::vector<std::uint32_t> appOrder;
    std::vector<std::uint32_t> siteOrder;
    std::vector<std::uint32_t> categoryOrder;

    auto add = [](Slot &slot,
                  std::vector<std::uint32_t> &order,
                  std::uint32_t index,
                  double t,
                  std::uint32_t source) {
        if (!slot.seen) {
            slot.seen = true;
            order.push_back(index);
        }
        slot.seconds += t;
        slot.lastSource = source;
    };

    picks([&](const Item &item) {
        Date s = std::max(item.start, range.start);
        Date e = std::min(item.end, range.end);
        if (!(e > s))
            return;
        double t = e - s;
        add(apps[item.app], appOrder, item.app, t, item.source);
        if (item.site >= 0) {
            auto site = static_cast<std::uint32_t>(item.site);
            add(sites[site], siteOrder, site, t, item.source);
        }
        add(categories[item.category], categoryOrder, item.category, t, item.source);
    });

    Rows rows;
    rows.apps.reserve(appOrder.size());
    for (std::uint32_t a : appOrder)
        rows.apps.push_back(
            {*m_appIds[a], m_activity[apps[a].lastSource].identity->appName, apps[a].seconds});
    rows.sites.reserve(siteOrder.size());
    for (std::uint32_t s : siteOrder)
        rows.sites.push_back({*m_siteNames[s], *m_siteNames[s], sites[s].seconds});
    rows.categories.reserve(categoryOrder.size());
    for (std::uint32_t c : categoryOrder) {
        std::string raw(rawValue(allActivityCategories()[c]));
        rows.categories.push_back({raw, raw, categories[c].seconds});
    }
    sortRows(rows.apps);
    sortRows(rows.sites);
    sortRows(rows.categories);
    return rows;
}

ReportTally::Rows ReportTally::rows(const DateInterval &range) const
{
    return collect(
        [this](auto visit) {
            for (const Item &item : m_items)
                visit(item);
        },
        range);
}

ReportTally::Rows ReportTally::rows(std::span<const std::uint32_t> picks,
                                    const DateInterval &range) const
{
    return collect(
        [this, picks](auto visit) {
            for (std::uint32_t i : picks)
                visit(m_items[i]);
        },
        range);
}

namespace {

MetricsReport assemble(ReportTally::Rows rows, double screen, double focus, int completed)
{
    MetricsReport report;
    report.screenSeconds = screen;
    report.focusSeconds = focus;
    report.completedPomodoros = completed;
    report.apps = std::move(rows.apps);
    report.sites = std::move(rows.sites);
    report.categories = std::move(rows.categories);
    return report;
}

} // namespace

MetricsReport ReportTally::report(const DateInterval &range) const
{
    return assemble(rows(range),
                    sweep::coveredSeconds(m_screen, range),
                    sweep::coveredSeconds(m_activeFocus, range),
                    completedIn(range));
}

int ReportTally::completedIn(const DateInterval &range) const
{
    auto first = std::lower_bound(m_completions.begin(), m_completions.end(), range.start);
    auto last = std::lower_bound(first, m_completions.end(), range.end);
    return static_cast<int>(last - first);
}

void ReportTally::sortRows(std::vector<UsageRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const UsageRow &a, const UsageRow &b) {
        if (a.seconds != b.seconds)
            return a.seconds > b.seconds;
        return text::codePointLess(a.name, b.name);
    });
}

} // namespace ombrel::detail
