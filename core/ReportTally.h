#pragma once

#include "ActivityCategory.h"
#include "ActivityInterval.h"
#include "Date.h"
#include "DateInterval.h"
#include "FocusSession.h"
#include "MetricsReport.h"
#include "TimeSpan.h"
#include "TrackingRule.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ombrel::detail {

// Internal to the metrics and analytics aggregators, not for other callers: the counted activity
// and the focus time of one stretch of time, resolved once so that many ranges inside it can be
// reported without walking the whole history again. Lives only for one aggregator call and
// refers to its arguments, which must outlive it.
class ReportTally
{
public:
    // One counted interval: not excluded, cut to the bounds, with its rows worked out.
    struct Item
    {
        Date start;
        Date end;
        std::uint32_t app;      // index into the application list
        std::int32_t site;      // index into the website list, or -1
        std::uint32_t category; // index in declared order
        std::uint32_t source;   // index of the interval in the activity given
    };

    struct Rows
    {
        std::vector<UsageRow> apps;
        std::vector<UsageRow> sites;
        std::vector<UsageRow> categories;
    };

    // Resolves each interval that reaches into `bounds` with the rules, once per distinct
    // application and website pair, and gathers the focus segments and completions there.
    ReportTally(std::span<const ActivityInterval> activity,
                std::span<const FocusSession> sessions,
                std::span<const TrackingRule> rules,
                const DateInterval &bounds);

    // In the order of the activity given.
    [[nodiscard]] const std::vector<Item> &items() const { return m_items; }
    // The union of the counted spans inside the bounds.
    [[nodiscard]] const std::vector<TimeSpan> &screen() const { return m_screen; }
    // Counted activity inside running focus time: screen() and the merged focus segments
    // intersected.
    [[nodiscard]] const std::vector<TimeSpan> &activeFocus() const { return m_activeFocus; }

    // The sorted rows of all items, or of the listed items (indices into items(), ascending),
    // cut to `range`, which lies inside the bounds.
    [[nodiscard]] Rows rows(const DateInterval &range) const;
    [[nodiscard]] Rows rows(std::span<const std::uint32_t> picks, const DateInterval &range) const;

    // The totals of `range` (inside the bounds).
    [[nodiscard]] MetricsReport report(const DateInterval &range) const;

    // Focus sessions completed with their end in [range.start, range.end).
    [[nodiscard]] int completedIn(const DateInterval &range) const;

    // Sorts by seconds, largest first, then by name in code-point order; stable otherwise.
    static void sortRows(std::vector<UsageRow> &rows);

private:
    template<typename Picks>
    Rows collect(const Picks &picks, const DateInterval &range) const;

    std::span<const ActivityInterval> m_activity;
    std::vector<Item> m_items;
    std::vector<const std::string *> m_appIds;
    std::vector<const std::string *> m_siteNames;
    std::vector<TimeSpan> m_screen;
    std::vector<TimeSpan> m_activeFocus;
    std::vector<Date> m_completions; // sorted
};

} // namespace ombrel::detail
