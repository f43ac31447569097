#include "AnalyticsAggregator.h"

#include "ReportTally.h"
#include "SpanSweep.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace ombrel {

using detail::ReportTally;

namespace {

constexpr int kHoursPerDay = 24;

// The day slices of `range`: from its start to the end of that calendar day, and so on, the
// last ending with the range. Stops early, rather than loop for ever, should the calendar not
// move forward.
std::vector<DateInterval> daySlices(const DateInterval &range, const Calendar &calendar)
{
    std::vector<DateInterval> slices;
    Date cursor = range.start;
    while (cursor < range.end) {
        std::optional<DateInterval> day = calendar.dateInterval(CalendarUnit::day, cursor);
        if (!day || !day->contains(cursor))
            break;
        Date end = std::min(day->end, range.end);
        slices.emplace_back(cursor, end);
        cursor = end;
    }
    return slices;
}

std::vector<AnalyticsPoint>
dayPoints(const ReportTally &tally, const DateInterval &range, const Calendar &calendar)
{
    std::vector<DateInterval> slices = daySlices(range, calendar);
    // Hand each counted interval to the slices it reaches into, once, so that every slice
    // looks only at its own intervals (still in the order given).
    std::vector<std::vector<std::uint32_t>> picks(slices.size());
    const auto &items = tally.items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const ReportTally::Item &item = items[i];
        auto k = std::partition_point(slices.begin(), slices.end(), [&](const DateInterval &s) {
            return s.end <= item.start;
        });
        for (; k != slices.end() && k->start < item.end; ++k)
            picks[static_cast<std::size_t>(k - slices.begin())].push_back(i);
    }
    std::vector<AnalyticsPoint> points;
    points.reserve(slices.size());
    for (std::size_t k = 0; k < slices.size(); ++k) {
        const DateInterval &slice = slices[k];
        AnalyticsPoint point;
        point.date = slice.start;
        point.screenSeconds = sweep::coveredSeconds(tally.screen(), slice);
        point.focusSeconds = sweep::coveredSeconds(tally.activeFocus(), slice);
        point.categories = tally.rows(picks[k], slice).categories;
        points.push_back(std::move(point));
    }
    return points;
}

std::string hourName(int hour)
{
    std::string name = "00:00";
    name[0] = static_cast<char>('0' + hour / 10);
    name[1] = static_cast<char>('0' + hour % 10);
    return name;
}

// Screen time by local hour of the day. The same hour of different days shares a bucket, and so
// do both occurrences of a repeated hour.
std::vector<UsageRow> hourRows(std::span<const TimeSpan> screen, const Calendar &calendar)
{
    std::array<double, kHoursPerDay> buckets{};
    for (const TimeSpan &span : screen) {
        Date cursor = span.start;
        while (cursor < span.end) {
            std::optional<DateInterval> hour = calendar.dateInterval(CalendarUnit::hour, cursor);
            // An hour that does not hold the cursor would never move it on.
            if (!hour || !hour->contains(cursor))
                break;
            Date end = std::min(span.end, hour->end);
            std::optional<int> h = calendar.hour(cursor);
            if (h && *h >= 0 && *h < kHoursPerDay)
                buckets[static_cast<std::size_t>(*h)] += end - cursor;
            cursor = end;
        }
    }
    std::vector<UsageRow> rows;
    rows.reserve(kHoursPerDay);
    for (int h = 0; h < kHoursPerDay; ++h)
        rows.push_back({std::to_string(h), hourName(h), buckets[static_cast<std::size_t>(h)]});
    return rows;
}

std::vector<ProfileMetric> profileMetrics(std::span<const FocusSession> sessions,
                                          std::span<const TimeSpan> screen,
                                          const DateInterval &range)
{
    struct Group
    {
        ProfileMetric metric;
        std::vector<TimeSpan> segments; // cut to the range
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> byKey;
    for (const FocusSession &session : sessions) {
        if (session.kind != SessionKind::focus || !(session.startedAt < range.end))
            continue;
        if (!(session.endedAt.value_or(range.end) >= range.start))
            continue;
        // One profile name stored composed by one session and decomposed by another ("café")
        // is one group: the key holds the name's canonical form, the row the first stored name.
        std::string id = session.profile
                             ? session.profile->id.toString() + ":" + session.profile->name
                             : std::string("unassigned");
        std::string key = session.profile ? text::nfc(id) : id;
        auto [it, added] = byKey.try_emplace(std::move(key), groups.size());
        if (added) {
            Group group;
            group.metric.id = std::move(id);
            group.metric.name = session.profile ? session.profile->name : "No profile";
            groups.push_back(std::move(group));
        }
        Group &group = groups[it->second];
        session.appendSegmentsIn(range, group.segments);
        if (session.completed && session.endedAt && range.contains(*session.endedAt))
            ++group.metric.completedPomodoros;
    }

    std::vector<ProfileMetric> metrics;
    metrics.reserve(groups.size());
    for (Group &group : groups) {
        std::vector<TimeSpan> running = sweep::unionOf(std::move(group.segments));
        group.metric.timerSeconds = totalDuration(running);
        group.metric.activeFocusSeconds = sweep::overlapSeconds(screen, running);
        metrics.push_back(std::move(group.metric));
    }
    std::stable_sort(
        metrics.begin(), metrics.end(), [](const ProfileMetric &a, const ProfileMetric &b) {
            if (a.timerSeconds != b.timerSeconds)
                return a.timerSeconds > b.timerSeconds;
            return text::codePointLess(a.id, b.id);
        });
    return metrics;
}

} // namespace

AnalyticsReport AnalyticsAggregator::report(std::span<const ActivityInterval> activity,
                                            std::span<const FocusSession> sessions,
                                            std::span<const TrackingRule> rules,
                                            const ReportWindow &window,
                                            const Calendar &calendar)
{
    // Resolve once what reaches into any of the three spans; every figure below is cut from
    // that, so a long history before the window is looked at only once.
    DateInterval bounds(
        std::min({window.previous.start, window.current.start, window.comparisonCurrent.start}),
        std::max({window.previous.end, window.current.end, window.comparisonCurrent.end}));
    ReportTally tally(activity, sessions, rules, bounds);

    AnalyticsReport report;
    report.window = window;
    report.current = tally.report(window.current);
    report.previous = tally.report(window.previous);
    report.comparisonCurrent = tally.report(window.comparisonCurrent);
    report.days = dayPoints(tally, window.current, calendar);
    std::vector<TimeSpan> screen = sweep::clipped(tally.screen(), window.current);
    report.hours = hourRows(screen, calendar);
    report.profiles = profileMetrics(sessions, screen, window.current);
    return report;
}

} // namespace ombrel
