#include "model/AppModel.h"

#include "AnalyticsAggregator.h"
#include "MetricsAggregator.h"
#include "ReportWindow.h"
#include "SpanSweep.h"
#include "TimerDisplay.h"
#include "platform/CalendarSource.h"
#include "platform/WallClock.h"
#include "store/HistoryStore.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace ombrel {

namespace {

// The live session replaces its stored copy, and goes last.
std::vector<FocusSession> withLiveSession(std::vector<FocusSession> sessions,
                                          const std::optional<FocusSession> &current)
{
    if (!current)
        return sessions;
    std::erase_if(sessions, [&](const FocusSession &s) { return s.id == current->id; });
    sessions.push_back(*current);
    return sessions;
}

} // namespace

Calendar AppModel::calendar() const
{
    return m_ports.calendar->calendar();
}

void AppModel::reloadHistory()
{
    if (m_preview) {
        refreshAnalytics();
        return;
    }
    if (!m_store || m_collectionFailed) {
        // Nothing can be read, but a new date or period must not leave the old report under
        // the new choice: the report is made again from what is held in memory.
        refreshAnalytics();
        return;
    }

    const Calendar cal = calendar();
    std::vector<TimeSpan> wanted;
    if (const auto today = MetricsAggregator::day(currentDate(), cal))
        wanted.emplace_back(today->start, today->end);
    if (const auto window = ReportWindow::make(m_reportPeriod, m_reportDate, m_now, cal)) {
        wanted.emplace_back(window->current.start, window->current.end);
        wanted.emplace_back(window->previous.start, window->previous.end);
    }
    const std::vector<TimeSpan> spans = sweep::unionOf(std::move(wanted));
    std::vector<DateInterval> windows;
    windows.reserve(spans.size());
    for (const TimeSpan &span : spans)
        windows.push_back(span.interval());

    std::vector<ActivityInterval> activity;
    std::vector<FocusSession> sessions;
    try {
        for (std::size_t k = 0; k < windows.size(); ++k) {
            std::vector<ActivityInterval> read = m_store->intervals(windows[k], false);
            // The spans neither overlap nor touch, so an interval already read from an earlier
            // span reaches into this one from before its start: only those few are looked up
            // (the later copy replaces the earlier one).
            std::unordered_map<Uuid, std::size_t> earlier;
            for (std::size_t i = 0; i < activity.size(); ++i)
                if (activity[i].span.end > windows[k].start)
                    earlier.emplace(activity[i].id, i);
            for (ActivityInterval &interval : read) {
                if (interval.span.start < windows[k].start) {
                    if (auto it = earlier.find(interval.id); it != earlier.end()) {
                        activity[it->second] = std::move(interval);
                        continue;
                    }
                }
                activity.push_back(std::move(interval));
            }
        }
        const auto byStart = [](const ActivityInterval &x, const ActivityInterval &y) {
            return x.span.start < y.span.start;
        };
        if (!std::is_sorted(activity.begin(), activity.end(), byStart))
            std::stable_sort(activity.begin(), activity.end(), byStart);
        sessions = m_store->sessions(windows);
    } catch (const std::exception &error) {
        // Both lists stay as they were: the views never show activity of one read beside
        // sessions of another.
        handleStorageFailure(error, StorageTask::readHistory);
        refreshAnalytics();
        return;
    }
    assignActivity(std::move(activity));
    assignSessions(std::move(sessions));
    refreshAnalytics();
}

void AppModel::refreshAnalytics()
{
    const Calendar cal = calendar();
    const auto window = ReportWindow::make(m_reportPeriod, m_reportDate, m_now, cal);
    if (!window) {
        assignAnalytics(std::nullopt);
        return;
    }
    const std::vector<FocusSession> sessions = visibleSessions();
    if (!unsavedFollowsStored()) {
        const std::vector<ActivityInterval> activity = visibleActivity();
        assignAnalytics(
            AnalyticsAggregator::report(activity, sessions, m_preferences.rules, *window, cal));
        return;
    }
    // The unsaved tail is joined to the stored activity in place for the report and taken off
    // again before anyone can look, so the stored part is not copied for every report.
    std::optional<AnalyticsReport> report;
    {
        const ActivityInterval last = m_storedCoalesced.back();
        std::vector<ActivityInterval> tail{last};
        tail.insert(tail.end(), m_monitor.intervals().begin(), m_monitor.intervals().end());
        m_storedCoalesced.pop_back();
        struct Restore
        {
            std::vector<ActivityInterval> &stored;
            std::size_t kept;
            const ActivityInterval &last;
            ~Restore()
            {
                stored.resize(kept);
                stored.push_back(last);
            }
        } restore{m_storedCoalesced, m_storedCoalesced.size(), last};
        for (ActivityInterval &interval : ActivityInterval::coalesced(tail))
            m_storedCoalesced.push_back(std::move(interval));
        report = AnalyticsAggregator::report(
            m_storedCoalesced, sessions, m_preferences.rules, *window, cal);
    }
    assignAnalytics(std::move(report));
}

bool AppModel::unsavedFollowsStored() const
{
    // Unsaved activity normally starts where the stored activity ends: then only the last
    // stored interval can join it. A clock set back breaks that order.
    const auto &unsaved = m_monitor.intervals();
    return !m_storedCoalesced.empty() &&
           std::all_of(unsaved.begin(), unsaved.end(), [&](const ActivityInterval &i) {
               return i.span.start >= m_storedLatestStart;
           });
}

std::vector<ActivityInterval> AppModel::visibleActivity() const
{
    const auto &unsaved = m_monitor.intervals();
    // The stored part is coalesced once per reload; when the unsaved activity follows it, only
    // the last stored interval is merged again. Otherwise everything is.
    if (!unsavedFollowsStored()) {
        std::vector<ActivityInterval> all = m_activity;
        all.insert(all.end(), unsaved.begin(), unsaved.end());
        return ActivityInterval::coalesced(all);
    }
    std::vector<ActivityInterval> visible = m_storedCoalesced;
    if (unsaved.empty())
        return visible;
    std::vector<ActivityInterval> tail{visible.back()};
    tail.insert(tail.end(), unsaved.begin(), unsaved.end());
    visible.pop_back();
    for (ActivityInterval &interval : ActivityInterval::coalesced(tail))
        visible.push_back(std::move(interval));
    return visible;
}

std::vector<FocusSession> AppModel::visibleSessions() const
{
    return withLiveSession(m_sessions, m_timer.snapshot(m_now, uptime()).session);
}

MetricsReport AppModel::report(const DateInterval &range) const
{
    const std::vector<ActivityInterval> activity = visibleActivity();
    const std::vector<FocusSession> sessions = visibleSessions();
    return MetricsAggregator::report(activity, sessions, m_preferences.rules, range);
}

MetricsReport AppModel::dayTotals() const
{
    const auto today = MetricsAggregator::day(m_now, calendar());
    return report(today ? *today : DateInterval(m_now, m_now));
}

DeviceMetrics AppModel::deviceMetrics(const DateInterval &range) const
{
    if (m_preview || !m_store || m_collectionFailed)
        throw StorageUnavailableError();
    std::vector<ActivityInterval> activity = m_store->intervals(range, false);
    const auto &unsaved = m_monitor.intervals();
    activity.insert(activity.end(), unsaved.begin(), unsaved.end());
    const std::vector<FocusSession> sessions =
        withLiveSession(m_store->sessions(std::vector<DateInterval>{range}),
                        m_timer.snapshot(m_now, uptime()).session);
    return DeviceMetrics(activity, sessions, m_preferences.rules, range);
}

QString AppModel::menuBarTitle() const
{
    const auto &session = m_timer.session();
    return QString::fromUtf8(title(session ? session->kind : m_timer.nextKind()));
}

double AppModel::remainingSeconds() const
{
    return m_timer.remaining(uptime(), m_preferences.activeTimer());
}

QString AppModel::remainingText() const
{
    // The shared clock text: a duration from the settings has no upper bound, and no number of
    // seconds may overflow on its way to an integer.
    return QString::fromStdString(clockText(remainingSeconds()));
}

QString AppModel::windowTitle() const
{
    if (m_timer.phase() == TimerPhase::ready)
        return QStringLiteral("Tarvel Focus");
    return remainingText();
}

} // namespace ombrel
