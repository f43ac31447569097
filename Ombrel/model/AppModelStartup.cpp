#include "model/AppModel.h"

#include "StoreError.h"
#include "platform/DefaultsStore.h"
#include "platform/FailureLog.h"
#include "platform/HistoryStoreFactory.h"
#include "platform/IdleSource.h"
#include "platform/Scheduler.h"
#include "platform/WallClock.h"
#include "platform/WindowSystem.h"
#include "store/HistoryStore.h"
#include "sync/AccountSession.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace ombrel {

namespace {

// A missing port would only show as a crash once the first operation reached it.
const AppModelPorts &requireEveryPort(const AppModelPorts &ports)
{
    const std::pair<const void *, const char *> required[] = {
        {ports.clock, "clock"},
        {ports.uptime, "uptime"},
        {ports.idle, "idle"},
        {ports.windows, "windows"},
        {ports.sessionEvents, "sessionEvents"},
        {ports.notifier, "notifier"},
        {ports.loginItem, "loginItem"},
        {ports.defaults, "defaults"},
        {ports.historyStores, "historyStores"},
        {ports.browsers, "browsers"},
        {ports.calendar, "calendar"},
        {ports.folders, "folders"},
        {ports.scheduler, "scheduler"},
        {ports.failures, "failures"},
    };
    for (const auto &[port, name] : required)
        if (port == nullptr)
            throw std::invalid_argument(std::string("AppModel needs its ") + name + " port");
    return ports;
}

} // namespace

AppModel::AppModel(const AppModelPorts &ports,
                   bool development,
                   const QStringList &arguments,
                   QObject *parent)
    : QObject(parent)
    , m_ports(requireEveryPort(ports))
    , m_trackingStatus(QStringLiteral("Tracking paused"))
    , m_notificationStatus(QStringLiteral("Not enabled"))
    , m_development(development)
    , m_devices(new AccountSession(*m_ports.defaults, *m_ports.clock, m_ports.transports, this))
    , m_preview(development || arguments.contains(QStringLiteral("--preview")))
    , m_upkeep(std::make_unique<StoreUpkeep>(
          *m_ports.scheduler,
          StoreUpkeep::Owner{
              .now = [this] { return currentDate(); },
              .away =
                  [this] {
                      const std::optional<double> idle = idleSeconds();
                      return idle && *idle >= idleLimit();
                  },
              .ready = [this] { return !m_preview && m_store && !m_collectionFailed; },
              .damaged =
                  [this](const std::string &failure) {
                      // The store refuses every write from now on; the user learns why, as
                      // for any failure.
                      if (!m_collectionFailed)
                          handleStorageFailure(StoreError(failure), StorageTask::checkHistory);
                  },
          }))
    , m_browser(std::make_unique<BrowserSampler>(
          *m_ports.browsers,
          BrowserSampler::Owner{
              .refreshForeground = [this] { refreshForeground(); },
              .showStatus =
                  [this](const QString &bundleID, const QString &status) {
                      assignBrowserStatus(bundleID, status);
                  },
              .sample = [this] { sample(); },
          }))
{
    const Date created = currentDate();
    m_now = created;
    m_reportDate = created;
    m_lastCheckpoint = created;
}

void AppModel::start()
{
    if (m_started)
        return;
    m_started = true;

    // Any failure up to the recovery leaves the model in the storage-failure state; the
    // heartbeat still runs so that the clock, the timer and the status keep going.
    if (m_preview || loadStoredPreferences()) {
        setTask(QString::fromStdString(m_preferences.task));
        m_preferencesLoaded = true;
        if (openStore() && recoverTimer()) {
            setShowOnboarding(!m_preferences.onboardingCompleted && !m_preview);
            if (m_development) {
                seedDevelopmentData(false);
            } else if (m_preview) {
                loadSampleData();
                refreshAnalytics();
            } else {
                reloadHistory();
                installObservers();
                m_upkeep->begin();
            }
        }
    }
    scheduleHeartbeat();
}

bool AppModel::loadStoredPreferences()
{
    try {
        assignPreferences(Preferences::load(*m_ports.defaults));
        return true;
    } catch (const std::exception &error) {
        handleStorageFailure(error, StorageTask::readSettings);
        return false;
    }
}

bool AppModel::openStore()
{
    try {
        m_upkeep->join();
        m_store = m_ports.historyStores->open(m_preview);
        // A file left open by a run that crashed is read whole once, in the background; then
        // the daily check and the folds of the log count from now.
        m_upkeep->reset(*m_store, currentDate());
        return true;
    } catch (const std::exception &error) {
        handleStorageFailure(error, StorageTask::openHistory);
        return false;
    }
}

bool AppModel::recoverTimer()
{
    // Input that stopped long enough ago means the previous run's open activity ended then, not
    // when it was last written.
    std::optional<Date> recoverAt;
    if (const auto idle = idleSeconds(); idle && *idle >= idleLimit())
        recoverAt = currentDate() - *idle;
    std::optional<TimerSnapshot> stored;
    try {
        stored = m_store->recover(recoverAt);
    } catch (const std::exception &error) {
        handleStorageFailure(error, StorageTask::readHistory);
        return false;
    }
    m_needsRecovery = false;
    if (m_timer.phase() == TimerPhase::ready) {
        assignTimer(PomodoroEngine(stored));
        return true;
    }
    // A retry after a storage failure: the session the user has run since is the one that
    // counts. A different one left in the store ended, unfinished, where it last ran, so that
    // it does not stay open there for good.
    if (stored && stored->session && stored->session->id != m_timer.session()->id) {
        FocusSession ended = *stored->session;
        ended.endedAt = ended.segments.empty() ? ended.startedAt : ended.segments.back().end;
        ended.completed = false;
        m_pendingSessions.push_back(std::move(ended));
    }
    return true;
}

void AppModel::scheduleHeartbeat()
{
    if (m_heartbeatScheduled)
        return;
    // The model is the timer's context: the heartbeat goes with it.
    m_ports.scheduler->every(kHeartbeatInterval, this, [this] { tick(); });
    m_heartbeatScheduled = true;
}

void AppModel::handleStorageFailure(const std::exception &error, StorageTask task)
{
    logStorageFailure(error, task);
    m_collectionFailed = true;
    m_browser->reset();
    m_monitor.stop(currentDate(), uptime());
    assignTrackingStatus(QStringLiteral("Tracking stopped — storage error"));
    const QString what = QString::fromUtf8(error.what());
    if (task != StorageTask::readSettings && task != StorageTask::saveSettings) {
        assignErrorMessage(
            QStringLiteral(
                "Local history is unavailable. Tracking has stopped to protect your data. ") +
            what);
        return;
    }
    // The history is fine: the alert names the settings, and where they are kept unless the
    // description already does.
    QString message =
        QStringLiteral("Your settings could not be read. Tracking has stopped to protect your "
                       "data; the settings file was left as it is. ") +
        what;
    const QString where = QString::fromStdString(m_ports.defaults->location(Preferences::kKey));
    if (!where.isEmpty() && !what.contains(where))
        message += QStringLiteral(" Settings file: ") + where;
    assignErrorMessage(message);
}

void AppModel::logStorageFailure(const std::exception &error, StorageTask task) const
{
    const bool settings = task == StorageTask::readSettings || task == StorageTask::saveSettings;
    const char *what = "";
    switch (task) {
    case StorageTask::readSettings:
        what = "the settings could not be read";
        break;
    case StorageTask::saveSettings:
        what = "the settings could not be saved";
        break;
    case StorageTask::openHistory:
        what = "the history could not be opened";
        break;
    case StorageTask::readHistory:
        what = "the history could not be read";
        break;
    case StorageTask::writeHistory:
        what = "the history could not be written";
        break;
    case StorageTask::clearHistory:
        what = "the history could not be cleared";
        break;
    case StorageTask::checkHistory:
        what = "the history file failed its check";
        break;
    }
    const std::string file = settings ? m_ports.defaults->location(Preferences::kKey)
                                      : m_ports.historyStores->location(m_preview);
    std::string line = std::string("ombrel: ") + what + ": " + file + ": " + error.what();
    // One line, and nothing a terminal would take for a command: a path or a description may
    // hold any byte.
    for (char &c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    m_ports.failures->write(line);
}

std::optional<double> AppModel::idleSeconds() const
{
    return m_ports.idle->idleSeconds(idleLimit());
}

bool AppModel::trackingSupported() const
{
    return m_ports.windows->capabilities().testFlag(
        platform::WindowSystem::Capability::observeFrontApplication);
}

} // namespace ombrel
