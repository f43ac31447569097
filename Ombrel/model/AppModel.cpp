/*
 * Holds the assignment half of the model: a setter stores the new value, emits that field's own
 * signal and calls markChanged, which folds a burst of changes into one queued changed(). Where a
 * setter compares first, an equal value returns before any signal. Preferences, timer and
 * analytics are announced on every assignment, and the two report setters also reload the history.
 * Assigning the activity refreshes two values derived from it, so m_activity has to be replaced
 * through its setter.
 */
#include "model/AppModel.h"

#include "model/AppModelDiagnostics.h"

#include "platform/Uptime.h"
#include "platform/WallClock.h"
#include "store/HistoryStore.h"
#include "sync/AccountSession.h"

#include <QMetaObject>

#include <algorithm>

#include <utility>

namespace ombrel {

StorageUnavailableError::StorageUnavailableError()
    : Error("The file couldn't be opened.")
{}

AppModel::~AppModel()
{
    // The destructor body runs before any member is destroyed, so the join happens while m_store
    // still exists.
    m_upkeep->join();
}

AppModelDiagnostics AppModel::diagnostics() const
{
    return AppModelDiagnostics(*this);
}

double AppModel::uptime() const
{
    return m_ports.uptime->seconds();
}

Date AppModel::currentDate() const
{
    return m_ports.clock->now();
}

double AppModel::idleLimit() const
{
    // Minutes to seconds: a setting of 5 gives 300.0.
    return static_cast<double>(m_preferences.idleMinutes) * 60.0;
}

void AppModel::markChanged()
{
    // If one turn changes the clock and then the tracking status, the first call queues changed()
    // and the second returns here.
    if (m_changePending)
        return;
    m_changePending = true;
    // Passing this as the context object makes Qt drop the queued call if the model is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a slot which changes a field during changed()
            // queues another one instead of being swallowed.
            m_changePending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void AppModel::timerDidChange()
{
    Q_EMIT timerChanged();
    markChanged();
}

void AppModel::assignPreferences(Preferences preferences)
{
    m_preferences = std::move(preferences);
    Q_EMIT preferencesChanged();
    markChanged();
}

void AppModel::assignTimer(PomodoroEngine timer)
{
    m_timer = std::move(timer);
    timerDidChange();
}

void AppModel::assignActivity(std::vector<ActivityInterval> activity)
{
    // Returning here is sound for the derived values too, as they depend on nothing but
    // m_activity.
    if (activity == m_activity)
        return;
    m_activity = std::move(activity);
    // Both derived values are brought up to date before activityChanged, so a directly connected
    // slot never sees them lag behind m_activity.
    m_storedCoalesced = ActivityInterval::coalesced(m_activity);
    // Seeded from the first interval rather than 0, so starts of -50 and -20 give -20; starts of
    // 300, 900 and 600 give 900, and an empty history gives 0.
    m_storedLatestStart = m_activity.empty() ? 0.0 : m_activity.front().span.start;
    for (const ActivityInterval &interval : m_activity)
        m_storedLatestStart = std::max(m_storedLatestStart, interval.span.start);
    Q_EMIT activityChanged();
    markChanged();
}

void AppModel::assignSessions(std::vector<FocusSession> sessions)
{
    if (sessions == m_sessions)
        return;
    m_sessions = std::move(sessions);
    Q_EMIT sessionsChanged();
    markChanged();
}

void AppModel::assignBrowserStatus(const QString &bundleID, const QString &status)
{
    auto it = m_browserStatus.constFind(bundleID);
    // A browser without an entry differs from one with an empty status, so its first status is
    // announced even when empty.
    if (it != m_browserStatus.constEnd() && *it == status)
        return;
    m_browserStatus.insert(bundleID, status);
    Q_EMIT browserStatusChanged();
    markChanged();
}

void AppModel::assignTrackingStatus(const QString &status)
{
    if (status == m_trackingStatus)
        return;
    m_trackingStatus = status;
    Q_EMIT trackingStatusChanged();
    markChanged();
}

void AppModel::assignNow(Date now)
{
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
    markChanged();
}

void AppModel::assignErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
    markChanged();
}

void AppModel::assignBreath(std::optional<Date> breath)
{
    if (breath == m_breath)
        return;
    m_breath = breath;
    Q_EMIT breathChanged();
    markChanged();
}

void AppModel::assignAnalytics(std::optional<AnalyticsReport> analytics)
{
    m_analytics = std::move(analytics);
    Q_EMIT analyticsChanged();
    markChanged();
}

void AppModel::assignNotificationStatus(const QString &status)
{
    if (status == m_notificationStatus)
        return;
    m_notificationStatus = status;
    Q_EMIT notificationStatusChanged();
    markChanged();
}

void AppModel::assignLoginEnabled(bool enabled)
{
    if (enabled == m_loginEnabled)
        return;
    m_loginEnabled = enabled;
    Q_EMIT loginEnabledChanged();
    markChanged();
}

void AppModel::setErrorMessage(const std::optional<QString> &message)
{
    assignErrorMessage(message);
}

void AppModel::setShowOnboarding(bool show)
{
    if (show == m_showOnboarding)
        return;
    m_showOnboarding = show;
    Q_EMIT showOnboardingChanged();
    markChanged();
}

void AppModel::setTask(const QString &task)
{
    if (task == m_task)
        return;
    m_task = task;
    Q_EMIT taskChanged();
    markChanged();
}

void AppModel::setDestination(std::optional<Destination> destination)
{
    if (destination == m_destination)
        return;
    m_destination = destination;
    Q_EMIT destinationChanged();
    markChanged();
}

void AppModel::setSettingsPane(SettingsPane pane)
{
    if (pane == m_settingsPane)
        return;
    m_settingsPane = pane;
    Q_EMIT settingsPaneChanged();
    markChanged();
}

// The report fields announce and reload on every assignment, also of the value they hold: the
// views assign them to ask for fresh data.
void AppModel::setReportDate(Date date)
{
    m_reportDate = date;
    Q_EMIT reportDateChanged();
    markChanged();
    // Directly connected slots of reportDateChanged have already run and saw the previous history;
    // changed() is still queued and follows the reload.
    reloadHistory();
}

void AppModel::setReportPeriod(ReportPeriod period)
{
    m_reportPeriod = period;
    Q_EMIT reportPeriodChanged();
    markChanged();
    reloadHistory();
}

} // namespace ombrel
