#pragma once

#include "ActivityCategory.h"
#include "ActivityIdentity.h"
#include "ActivityInterval.h"
#include "ActivityMonitor.h"
#include "AnalyticsReport.h"
#include "Calendar.h"
#include "Date.h"
#include "DeviceMetrics.h"
#include "FocusRhythm.h"
#include "FocusSession.h"
#include "MetricsReport.h"
#include "PomodoroEngine.h"
#include "ReportPeriod.h"
#include "SessionKind.h"
#include "SupportedBrowser.h"
#include "TrackingRule.h"
#include "Uuid.h"
#include "model/AppModelPorts.h"
#include "model/ApplicationChoice.h"
#include "model/BrowserCapture.h"
#include "model/BrowserSampler.h"
#include "model/Destination.h"
#include "model/StoreUpkeep.h"
#include "platform/BrowserProvider.h"
#include "platform/Notifier.h"
#include "store/Preferences.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ombrel {

class AccountSession;
class AppModelDiagnostics;
class HistoryStore;

// Thrown by deviceMetrics when there is no working local history to measure.
class StorageUnavailableError : public Error
{
public:
    StorageUnavailableError();
};

// The application's central state and controller: every view reads it, every user action ends
// in one of its operations, and it alone drives the timer, the activity monitor, the settings
// and the history store. Lives on the GUI thread and is used only there.
//
// Each published field has a property with its own change signal; after any of them changes,
// one coalesced changed() follows from the event loop, so a heartbeat that touches several
// fields causes one repaint. Operations never throw: failures the user must see land in
// errorMessage. Services should connect with Qt::QueuedConnection, so that a slot that calls
// back into the model never re-enters an operation that is half done.
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ombrel::Preferences preferences READ preferences NOTIFY preferencesChanged)
    Q_PROPERTY(ombrel::PomodoroEngine timer READ timer NOTIFY timerChanged)
    Q_PROPERTY(std::vector<ombrel::ActivityInterval> activity READ activity NOTIFY activityChanged)
    Q_PROPERTY(std::vector<ombrel::FocusSession> sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(QMap<QString, QString> browserStatus READ browserStatus NOTIFY browserStatusChanged)
    Q_PROPERTY(QString trackingStatus READ trackingStatus NOTIFY trackingStatusChanged)
    Q_PROPERTY(double now READ now NOTIFY nowChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY
                   errorMessageChanged)
    Q_PROPERTY(bool showOnboarding READ showOnboarding WRITE setShowOnboarding NOTIFY
                   showOnboardingChanged)
    Q_PROPERTY(QString task READ task WRITE setTask NOTIFY taskChanged)
    Q_PROPERTY(std::optional<double> breath READ breath NOTIFY breathChanged)
    Q_PROPERTY(std::optional<ombrel::Destination> destination READ destination WRITE setDestination
                   NOTIFY destinationChanged)
    Q_PROPERTY(ombrel::SettingsPane settingsPane READ settingsPane WRITE setSettingsPane NOTIFY
                   settingsPaneChanged)
    Q_PROPERTY(double reportDate READ reportDate WRITE setReportDate NOTIFY reportDateChanged)
    Q_PROPERTY(ombrel::ReportPeriod reportPeriod READ reportPeriod WRITE setReportPeriod NOTIFY
                   reportPeriodChanged)
    Q_PROPERTY(
        std::optional<ombrel::AnalyticsReport> analytics READ analytics NOTIFY analyticsChanged)
    Q_PROPERTY(QString notificationStatus READ notificationStatus NOTIFY notificationStatusChanged)
    Q_PROPERTY(bool loginEnabled READ loginEnabled NOTIFY loginEnabledChanged)

public:
    // Heartbeat period, checkpoint period and the least time between two browser questions.
    static constexpr double kHeartbeatInterval = 1.0;
    static constexpr double kCheckpointInterval = 15.0;
    static constexpr double kBrowserQueryInterval = BrowserSampler::kQueryInterval;
    // The store's upkeep, on a worker of the model's own (see StoreUpkeep).
    static constexpr double kUpkeepDelay = StoreUpkeep::kDelay;
    static constexpr double kFoldInterval = StoreUpkeep::kFoldInterval;
    static constexpr double kIdleFoldInterval = StoreUpkeep::kIdleFoldInterval;
    static constexpr double kIntegrityInterval = StoreUpkeep::kIntegrityInterval;
    // The longest task line kept, in user-perceived characters.
    static constexpr std::size_t kTaskLength = 80;

    // Gives every field its initial value and decides preview (development, or an argument
    // exactly "--preview" among `arguments`). Reads nothing: start() does.
    AppModel(const AppModelPorts &ports,
             bool development,
             const QStringList &arguments,
             QObject *parent = nullptr);
    ~AppModel() override;

    // The start-up: preferences, store, timer recovery, onboarding, then seed data, sample data
    // or the history with the workspace observers, and last, always, the heartbeat. A failure of
    // the preferences, the store or the recovery enters the storage-failure state and goes
    // straight to the heartbeat. Call once, after the views have connected.
    void start();

    // ---- Published fields
    [[nodiscard]] const Preferences &preferences() const { return m_preferences; }
    [[nodiscard]] const PomodoroEngine &timer() const { return m_timer; }
    // The stored, permanent activity of today and the current and previous report spans.
    [[nodiscard]] const std::vector<ActivityInterval> &activity() const { return m_activity; }
    // The stored sessions of those spans, plus those finished since the last reload.
    [[nodiscard]] const std::vector<FocusSession> &sessions() const { return m_sessions; }
    // One status line per browser, keyed by its raw value.
    [[nodiscard]] const QMap<QString, QString> &browserStatus() const { return m_browserStatus; }
    [[nodiscard]] const QString &trackingStatus() const { return m_trackingStatus; }
    [[nodiscard]] Date now() const { return m_now; }
    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool showOnboarding() const { return m_showOnboarding; }
    [[nodiscard]] const QString &task() const { return m_task; }
    // The start of the breathing pause before a guided focus start, while one waits.
    [[nodiscard]] std::optional<Date> breath() const { return m_breath; }
    [[nodiscard]] std::optional<Destination> destination() const { return m_destination; }
    [[nodiscard]] SettingsPane settingsPane() const { return m_settingsPane; }
    [[nodiscard]] Date reportDate() const { return m_reportDate; }
    [[nodiscard]] ReportPeriod reportPeriod() const { return m_reportPeriod; }
    [[nodiscard]] const std::optional<AnalyticsReport> &analytics() const { return m_analytics; }
    [[nodiscard]] const QString &notificationStatus() const { return m_notificationStatus; }
    [[nodiscard]] bool loginEnabled() const { return m_loginEnabled; }

    // The fields views may assign. reportDate and reportPeriod reload the history on every
    // assignment, also of the value they hold.
    void setErrorMessage(const std::optional<QString> &message);
    void setShowOnboarding(bool show);
    void setTask(const QString &task);
    void setDestination(std::optional<Destination> destination);
    void setSettingsPane(SettingsPane pane);
    void setReportDate(Date date);
    void setReportPeriod(ReportPeriod period);

    // ---- State that is not published
    [[nodiscard]] bool development() const { return m_development; }
    [[nodiscard]] bool preview() const { return m_preview; }
    [[nodiscard]] AccountSession &devices() const { return *m_devices; }
    [[nodiscard]] bool collectionFailed() const { return m_collectionFailed; }
    // The inner state no view reads, for tests and benchmarks (model/AppModelDiagnostics.h).
    [[nodiscard]] AppModelDiagnostics diagnostics() const;

    // The monotonic clock of the timer, the monitor and the blocker.
    [[nodiscard]] double uptime() const;
    // The user's current calendar, as every report is computed in.
    [[nodiscard]] Calendar calendar() const;

    // What the settings or the history failed at, as the line on standard error says.
    enum class StorageTask {
        readSettings,
        saveSettings,
        openHistory,
        readHistory,
        writeHistory,
        clearHistory,
        checkHistory,
    };
    // Enters the storage-failure state: tracking stops, the browser capture is forgotten, the
    // banner shows the error and one line goes to the failure log. Left only through
    // retryStorage.
    void handleStorageFailure(const std::exception &error, StorageTask task);
    // Writes the failure log's line for `task`: what failed, which file, why.
    void logStorageFailure(const std::exception &error, StorageTask task) const;

    // ---- Heartbeat, sampling and checkpoints (AppModelHeartbeat.cpp)
    // One heartbeat: the clock, the timer, then (outside preview) a sample, a browser question
    // and, every 15 s, a checkpoint.
    void tick();
    // Records what is in front now and sets the tracking status line.
    void sample();
    // Asks the targeted browser for its front tab when a question is due.
    void queryBrowser();
    // Records a session that has just ended, checkpoints and, for a completed one, notifies.
    void finishSession(const FocusSession &session);
    // Publishes the shared timer state and writes the finished activity, the timer and the
    // queued sessions to the store. On failure nothing held in memory is lost.
    void checkpoint(bool final);
    // Connects the workspace and session events, reads the login item and the notification
    // permission. Done once at start-up (outside preview) or by the storage retry.
    void installObservers();
    // Reads the front application again, then samples.
    void refreshForeground();
    // Stops tracking for sleep (or a session switched away): pauses the session and writes a
    // final checkpoint.
    void suspend(bool sleeping);
    void wake();

    // ---- Session control and focus profiles (AppModelSessions.cpp)
    // Starts a session of `kind` when the timer is ready; a focus start with the guided start on
    // first waits for one breath (a second start skips the wait).
    void startSession(SessionKind kind);
    void startFocus() { startSession(SessionKind::focus); }
    void startNextSession() { startSession(m_timer.nextKind()); }
    void cancelBreath();
    void pause();
    void resume();
    void endSession();
    // Stores the profile (its name trimmed) in place of the one with its id, or at the end.
    // False, with the reason in errorMessage, when it is invalid or could not be saved.
    [[nodiscard]] bool saveProfile(const FocusProfile &profile);
    [[nodiscard]] bool deleteProfile(const Uuid &id);

    // ---- Settings, rules and browsers (AppModelSettings.cpp)
    // Applies `change` to a copy of the preferences and saves it; the time before the change is
    // sampled and checkpointed under the old settings first. False when refused or not saved.
    [[nodiscard]] bool updatePreferences(const std::function<void(Preferences &)> &change);
    [[nodiscard]] bool saveRhythm(const std::optional<FocusRhythm> &rhythm);
    [[nodiscard]] bool finishRhythmSetup(const std::optional<FocusRhythm> &rhythm);
    void openSettings(SettingsPane pane);
    [[nodiscard]] std::vector<ApplicationChoice> ruleRows() const;
    [[nodiscard]] bool addRule(TrackingRule::Kind kind,
                               const std::string &value,
                               ActivityCategory category,
                               bool excluded);
    void setBrowserEnabled(SupportedBrowser browser, bool enabled);
    void retryBrowser(SupportedBrowser browser);

    // ---- History views and report data (AppModelHistory.cpp)
    // Reads the stored activity and sessions of today and the current and previous report
    // spans, then recomputes the analytics.
    void reloadHistory();
    void refreshAnalytics();
    // The stored activity followed by the unsaved, coalesced.
    [[nodiscard]] std::vector<ActivityInterval> visibleActivity() const;
    // The stored sessions, with the running one last as its live value.
    [[nodiscard]] std::vector<FocusSession> visibleSessions() const;
    [[nodiscard]] MetricsReport report(const DateInterval &range) const;
    [[nodiscard]] MetricsReport dayTotals() const;
    // This computer's metrics over `range`, stored and unsaved. Throws StorageUnavailableError
    // without working local history (and in preview), or the store's own error; neither enters
    // the storage-failure state.
    [[nodiscard]] DeviceMetrics deviceMetrics(const DateInterval &range) const;
    [[nodiscard]] QString menuBarTitle() const;
    [[nodiscard]] double remainingSeconds() const;
    // "MM:SS" of the remaining time rounded up; minutes are not capped at 59.
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] QString windowTitle() const;

    // ---- System services and shutdown (AppModelServices.cpp)
    void requestNotifications();
    void updateNotificationStatus(platform::Notifier::Authorization authorization);
    void setLoginEnabled(bool enabled);
    void exportCSV();
    // Removes the history inside `range` (all of it without one).
    void resetHistory(const std::optional<DateInterval> &range);
    // Completes whatever start-up step had not succeeded, after a storage failure.
    void retryStorage();
    // Pauses the session and writes the final checkpoint. Safe to call more than once.
    void prepareForTermination();

    // ---- Preview and development data (AppModelPreview.cpp)
    void loadSampleData();
    void seedDevelopmentData(bool sample);

Q_SIGNALS:
    void preferencesChanged();
    void timerChanged();
    void activityChanged();
    void sessionsChanged();
    void browserStatusChanged();
    void trackingStatusChanged();
    void nowChanged();
    void errorMessageChanged();
    void showOnboardingChanged();
    void taskChanged();
    void breathChanged();
    void destinationChanged();
    void settingsPaneChanged();
    void reportDateChanged();
    void reportPeriodChanged();
    void analyticsChanged();
    void notificationStatusChanged();
    void loginEnabledChanged();
    // Once after any of the above, from the event loop.
    void changed();

private:
    friend class AppModelDiagnostics;

    // Each assigns the field and emits its signal; equal values are not announced, except
    // where the field's setter says otherwise.
    void assignPreferences(Preferences preferences);
    void assignTimer(PomodoroEngine timer);
    void assignActivity(std::vector<ActivityInterval> activity);
    void assignSessions(std::vector<FocusSession> sessions);
    void assignBrowserStatus(const QString &bundleID, const QString &status);
    void assignTrackingStatus(const QString &status);
    void assignNow(Date now);
    void assignErrorMessage(std::optional<QString> message);
    void assignBreath(std::optional<Date> breath);
    void assignAnalytics(std::optional<AnalyticsReport> analytics);
    void assignNotificationStatus(const QString &status);
    void assignLoginEnabled(bool enabled);
    // Queues the one changed() that follows the field signals of this event-loop turn.
    void markChanged();
    // The timer changed in place: announce it.
    void timerDidChange();

    [[nodiscard]] Date currentDate() const;
    [[nodiscard]] double idleLimit() const;
    // Seconds since the last input, or none when the desktop does not say.
    [[nodiscard]] std::optional<double> idleSeconds() const;
    // The front application can be watched and the idle time read on this desktop.
    [[nodiscard]] bool trackingSupported() const;
    // The start-up steps that a storage retry repeats; each answers whether it succeeded and
    // enters the storage-failure state when it did not.
    [[nodiscard]] bool loadStoredPreferences();
    [[nodiscard]] bool openStore();
    [[nodiscard]] bool recoverTimer();
    void scheduleHeartbeat();
    [[nodiscard]] bool unsavedFollowsStored() const;
    void beginBreath();

    AppModelPorts m_ports;

    // Published
    Preferences m_preferences;
    PomodoroEngine m_timer;
    std::vector<ActivityInterval> m_activity;
    std::vector<FocusSession> m_sessions;
    QMap<QString, QString> m_browserStatus;
    QString m_trackingStatus;
    Date m_now = 0;
    std::optional<QString> m_errorMessage;
    bool m_showOnboarding = false;
    QString m_task;
    std::optional<Date> m_breath;
    std::optional<Destination> m_destination = Destination::today;
    SettingsPane m_settingsPane = SettingsPane::focus;
    Date m_reportDate = 0;
    ReportPeriod m_reportPeriod = ReportPeriod::week;
    std::optional<AnalyticsReport> m_analytics;
    QString m_notificationStatus;
    bool m_loginEnabled = false;

    // The stored activity coalesced, and the latest start in it: the part of the visible
    // activity that changes only with a reload.
    std::vector<ActivityInterval> m_storedCoalesced;
    Date m_storedLatestStart = 0;

    // Not published
    bool m_development = false;
    AccountSession *m_devices = nullptr; // child
    bool m_preview = false;
    std::unique_ptr<HistoryStore> m_store;
    // After the store, so that it goes first and waits for its worker while the store is there.
    std::unique_ptr<StoreUpkeep> m_upkeep;
    ActivityMonitor m_monitor;
    bool m_heartbeatScheduled = false;
    bool m_observersInstalled = false;
    bool m_isSessionActive = true;
    bool m_isSleeping = false;
    std::optional<ActivityIdentity> m_foreground;
    std::unique_ptr<BrowserSampler> m_browser;
    Date m_lastCheckpoint = 0;
    bool m_collectionFailed = false;
    std::vector<FocusSession> m_pendingSessions;
    bool m_preferencesLoaded = false;
    bool m_needsRecovery = true;
    // Identifies the guided-start wait in progress: a wait that fires with another token was
    // abandoned, however close in time the two starts were.
    std::uint64_t m_breathToken = 0;
    bool m_changePending = false;
    bool m_started = false;
    bool m_terminated = false;
};

} // namespace ombrel
