/*
 * Sorts a timeline's entries by date once, in the constructor, so that both lookups can binary
 * search for the first entry later than the given moment: entryAt steps back one from it,
 * nextChange returns its date.
 */
#include "WidgetSchedule.h"

#include <algorithm>

namespace ombrel {

WidgetSchedule::WidgetSchedule(TimerTimeline timeline)
    : m_timeline(std::move(timeline))
{
    // Stable, so among entries with equal dates the one given last stays last, and entryAt picks
    // it.
    std::stable_sort(m_timeline.entries.begin(),
                     m_timeline.entries.end(),
                     [](const TimerEntry &a, const TimerEntry &b) { return a.date < b.date; });
}

const TimerEntry *WidgetSchedule::entryAt(Date now) const
{
    const std::vector<TimerEntry> &entries = m_timeline.entries;
    if (entries.empty())
        return nullptr;
    const auto after =
        std::upper_bound(entries.begin(), entries.end(), now, [](Date t, const TimerEntry &e) {
            return t < e.date;
        });
    // With entries at 10 and 20, 20 gives the second and 5 the first.
    return after == entries.begin() ? &entries.front() : &*std::prev(after);
}

std::optional<Date> WidgetSchedule::nextChange(Date now) const
{
    const std::vector<TimerEntry> &entries = m_timeline.entries;
    const auto after =
        std::upper_bound(entries.begin(), entries.end(), now, [](Date t, const TimerEntry &e) {
            return t < e.date;
        });
    if (after == entries.end())
        return std::nullopt;
    return after->date;
}

} // namespace ombrel
