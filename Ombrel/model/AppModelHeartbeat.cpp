/*
 * Turns clock beats and desktop events into recorded activity. A beat advances the timer, samples
 * the foreground application and now and then writes to the store; an application switch samples
 * at once, and sleep or a lost session stops the recording, pauses the timer and forces a final
 * write. Unsaved intervals stay in m_monitor and finished sessions in m_pendingSessions until a
 * checkpoint succeeds, so a failed write drops neither. A preview model runs the timer and the
 * report but neither samples nor stores.
 */
#include "model/AppModel.h"

#include "RuleResolver.h"
#include "model/Presentation.h"
#include "model/WallClockWait.h"
#include "platform/BrowserProvider.h"
#include "platform/LoginItem.h"
#include "platform/Notifier.h"
#include "platform/SessionEvents.h"
#include "platform/WallClock.h"
#include "platform/WindowSystem.h"
#include "store/HistoryStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace ombrel {

namespace {

// Later than any date a clock can show: the final checkpoint hands over everything.
constexpr Date kDistantFuture = 63113904000.0;

} // namespace

void AppModel::tick()
{
    const Date date = currentDate();
    const double up = uptime();
    // The shared time is set first: queryBrowser() and the reports made by a checkpoint read
    // m_now, not the clock.
    assignNow(date);
    // The timer runs in a preview too, so this stands before the preview check. finishSession()
    // makes a checkpoint itself; when that succeeds it moves m_lastCheckpoint, and the periodic
    // one below normally has nothing to do in this beat.
    if (auto finished = m_timer.tick(date, up)) {
        timerDidChange();
        finishSession(*finished);
    }
    if (m_preview)
        return;
    sample();
    queryBrowser();
    if (waited(date, m_lastCheckpoint, kCheckpointInterval))
        checkpoint(false);
    markChanged();
}

// Decides whether the present moment counts and hands it to the monitor, also when it does not
// count: the identity is then empty or `tracking` is false.
void AppModel::sample()
{
    if (m_preview)
        return;
    const Date date = currentDate();
    const double up = uptime();
    const double limit = idleLimit();
    const bool available = !m_isSleeping && m_isSessionActive && !m_collectionFailed;
    // A desktop that cannot say what is in front, or since when the user is away, records
    // nothing rather than guessing.
    const std::optional<double> idleReading = idleSeconds();
    // Without an idle reading `idle` becomes 0, which alone would look like a present user;
    // `supported` is what keeps such a moment out.
    const bool supported = trackingSupported() && idleReading.has_value();
    const double idle = idleReading.value_or(0.0);
    const bool tracking = available && supported && m_preferences.trackingEnabled;

    // Leaves out the tracking switch, which the browser side receives with the preferences. The
    // comparison is strict: with a limit of 300, 299 seconds is active and 300 is already idle,
    // matching the status text below.
    const bool active = available && supported && idle < limit;
    m_browser->retarget(m_foreground, m_preferences, active);

    // The domain comes from the browser capture, since m_foreground never carries one. It is added
    // before the rules are asked, so that a rule on a website can exclude the moment as well as
    // one on the application.
    std::optional<ActivityIdentity> identity;
    if (m_foreground) {
        identity = ActivityIdentity{
            m_foreground->bundleID, m_foreground->appName, m_browser->capture().domain};
        if (RuleResolver::isExcluded(*identity, m_preferences.rules))
            identity.reset();
    }
    m_monitor.sample(identity, date, up, idle, limit, tracking);

    // The first matching reason wins, from the most lasting to the most momentary: a storage error
    // hides a pause, and a pause hides idleness. An empty identity means an excluded one or no
    // foreground application.
    QString status;
    if (m_collectionFailed)
        status = QStringLiteral("Tracking stopped — storage error");
    else if (!m_preferences.trackingEnabled)
        status = QStringLiteral("Tracking paused");
    else if (!supported && !m_ports.windows->setupNote().isEmpty())
        status = m_ports.windows->setupNote();
    else if (!supported)
        status = QStringLiteral("Tracking unavailable on this desktop");
    else if (m_isSleeping || !m_isSessionActive)
        status = QStringLiteral("Tracking paused — computer inactive");
    else if (idle >= limit)
        status = QStringLiteral("Idle — time excluded");
    else if (!identity)
        status = QStringLiteral("Excluded activity");
    else
        status = QStringLiteral("Tracking ") +
                 QString::fromStdString(identity->domain ? *identity->domain : identity->appName);
    assignTrackingStatus(status);
}

void AppModel::queryBrowser()
{
    m_browser->query(m_now);
}

// Takes a session that has just ended into the history, the store and, if it ran to completion, a
// notification. An older copy with the same id is replaced, so a session is never listed twice.
void AppModel::finishSession(const FocusSession &session)
{
    std::vector<FocusSession> sessions = m_sessions;
    std::erase_if(sessions, [&](const FocusSession &s) { return s.id == session.id; });
    sessions.push_back(session);
    assignSessions(std::move(sessions));
    // Queued before the checkpoint, which is what writes the queue; if that write fails the
    // session waits here for the next one.
    m_pendingSessions.push_back(session);
    checkpoint(false);
    if (!session.completed || m_preview)
        return;
    platform::NotificationRequest request;
    request.identifier = QString::fromStdString(session.id.toString());
    request.title = QString::fromUtf8(title(session.kind)) + QStringLiteral(" complete");
    request.body = QStringLiteral("Ready for ") +
                   QString::fromUtf8(title(m_timer.nextKind())).toLower() +
                   QStringLiteral("? Start it when you're ready.");
    request.sound = m_preferences.soundEnabled;
    m_ports.notifier->post(request);
}

// Writes what has been recorded since the last success. `final` hands over the open intervals too,
// for moments after which no further beat may come.
void AppModel::checkpoint(bool final)
{
    // Published before the early returns, so the outside display follows even a preview or a model
    // whose store has failed.
    if (m_ports.presentation)
        m_ports.presentation->publish(*this);
    if (m_preview) {
        refreshAnalytics();
        return;
    }
    if (!m_store || m_collectionFailed)
        return;

    // Drain a copy: when the write fails, the monitor still holds everything it held.
    const Date date = currentDate();
    const double up = uptime();
    ActivityMonitor drainedMonitor = m_monitor;
    // An ordinary checkpoint holds back the last stretch of one idle limit: at date 10000 with a
    // limit of 300 the cut is 9700. What remains in the drained copy is passed to the store
    // separately, as still open.
    const std::vector<ActivityInterval> finished =
        drainedMonitor.drain(final ? kDistantFuture : date - idleLimit());
    const TimerSnapshot snapshot = m_timer.snapshot(date, up);
    try {
        m_store->checkpoint(finished, drainedMonitor.intervals(), snapshot, m_pendingSessions);
    } catch (const std::exception &error) {
        handleStorageFailure(error, StorageTask::writeHistory);
        return;
    }
    // Only a successful write gets here. The monitor must be swapped before reloadHistory(), whose
    // report joins its intervals to the stored ones; the old monitor would count the drained
    // intervals twice.
    m_monitor = std::move(drainedMonitor);
    m_pendingSessions.clear();
    m_lastCheckpoint = date;
    reloadHistory();
    m_upkeep->plan(date);
}

void AppModel::installObservers()
{
    // Start-up and a storage retry may both lead here; connecting again would run each handler
    // twice per event.
    if (m_observersInstalled)
        return;
    m_observersInstalled = true;
    assignLoginEnabled(m_ports.loginItem->status() == platform::LoginItem::Status::enabled);

    // Each handler runs with the model as context, so none outlives it. The sleep handler is
    // connected directly: the final checkpoint must land before the computer sleeps.
    auto *windows = m_ports.windows;
    connect(windows, &platform::WindowSystem::applicationActivated, this, [this] {
        refreshForeground();
    });
    auto *events = m_ports.sessionEvents;
    connect(
        events,
        &platform::SessionEvents::willSleep,
        this,
        [this] { suspend(true); },
        Qt::DirectConnection);
    connect(events, &platform::SessionEvents::screensDidSleep, this, [this] { suspend(true); });
    connect(events, &platform::SessionEvents::didWake, this, [this] { wake(); });
    connect(events, &platform::SessionEvents::screensDidWake, this, [this] { wake(); });
    // The flag is separate from sleep: wake() clears only m_isSleeping, so screens waking in an
    // inactive session do not restart the recording.
    connect(events, &platform::SessionEvents::sessionDidResignActive, this, [this] {
        m_isSessionActive = false;
        suspend(false);
    });
    connect(events, &platform::SessionEvents::sessionDidBecomeActive, this, [this] {
        m_isSessionActive = true;
        wake();
    });

    refreshForeground();

    // The answer may arrive after the model is gone, and this callback has no context object to
    // cancel it; the guarded pointer then reads null.
    QPointer<AppModel> self(this);
    m_ports.notifier->authorization([self](platform::Notifier::Authorization authorization) {
        if (self)
            self->updateNotificationStatus(authorization);
    });
}

void AppModel::refreshForeground()
{
    if (m_preview)
        return;
    std::optional<ActivityIdentity> foreground;
    if (trackingSupported()) {
        // An application without an id counts as none in front; one without a name is shown by its
        // id.
        if (const auto front = m_ports.windows->frontApplication(); front && !front->id.isEmpty()) {
            const QString &name = front->name.isEmpty() ? front->id : front->name;
            foreground =
                ActivityIdentity{front->id.toStdString(), name.toStdString(), std::nullopt};
        }
    }
    m_foreground = std::move(foreground);
    sample();
}

// The monitor stops first, so the interval ends at the event and not after the work below. pause()
// makes an ordinary checkpoint of its own, which holds recent intervals back; the final one after
// it hands them over.
void AppModel::suspend(bool sleeping)
{
    m_monitor.stop(currentDate(), uptime());
    if (sleeping)
        m_isSleeping = true;
    assignBreath(std::nullopt);
    pause();
    checkpoint(true);
    m_browser->reset();
}

// Clears the flag before refreshForeground(), which samples at once and would otherwise still see
// a sleeping computer. The timer stays paused until it is resumed.
void AppModel::wake()
{
    m_isSleeping = false;
    m_browser->reset();
    if (!m_preview)
        refreshForeground();
}

} // namespace ombrel
