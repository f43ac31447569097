#include "model/AppModel.h"

#include "model/CsvExportFiles.h"
#include "model/Presentation.h"
#include "platform/FolderPicker.h"
#include "platform/LoginItem.h"
#include "store/HistoryStore.h"

#include <QPointer>

#include <string>

namespace ombrel {

void AppModel::requestNotifications()
{
    if (m_preview)
        return;
    QPointer<AppModel> self(this);
    m_ports.notifier->requestAuthorization([self](bool, std::optional<QString> error) {
        if (!self)
            return;
        if (error)
            self->assignErrorMessage(QStringLiteral("Notifications could not be enabled. ") +
                                     *error);
        // Granted or not, the status line shows what the desktop says now.
        self->m_ports.notifier->authorization(
            [self](platform::Notifier::Authorization authorization) {
                if (self)
                    self->updateNotificationStatus(authorization);
            });
    });
}

void AppModel::updateNotificationStatus(platform::Notifier::Authorization authorization)
{
    switch (authorization) {
    case platform::Notifier::Authorization::authorized:
        assignNotificationStatus(QStringLiteral("Enabled"));
        return;
    case platform::Notifier::Authorization::denied:
        assignNotificationStatus(QStringLiteral("Denied — enable in system settings"));
        return;
    case platform::Notifier::Authorization::notDetermined:
        assignNotificationStatus(QStringLiteral("Not enabled"));
        return;
    }
}

void AppModel::setLoginEnabled(bool enabled)
{
    if (m_preview)
        return;
    try {
        if (enabled)
            m_ports.loginItem->registerItem();
        else
            m_ports.loginItem->unregisterItem();
    } catch (const std::exception &error) {
        assignErrorMessage(QStringLiteral("Launch at login could not be changed. ") +
                           QString::fromUtf8(error.what()));
        return;
    }
    const platform::LoginItem::Status status = m_ports.loginItem->status();
    assignLoginEnabled(status == platform::LoginItem::Status::enabled);
    if (status == platform::LoginItem::Status::requiresApproval)
        assignErrorMessage(
            QStringLiteral("Approve Tarvel Focus in system settings → General → Login Items."));
}

void AppModel::exportCSV()
{
    const std::optional<QString> folder = m_ports.folders->chooseFolder(
        QStringLiteral("Export here"),
        QStringLiteral("Choose a folder for activity and session CSV files."));
    if (!folder || folder->isEmpty())
        return;
    // The files include what was recorded up to now.
    checkpoint(false);
    try {
        if (!m_store || m_collectionFailed)
            throw StorageUnavailableError();
        std::vector<ActivityInterval> activity;
        std::vector<FocusSession> sessions;
        if (m_preview) {
            activity = visibleActivity();
            sessions = visibleSessions();
        } else {
            // The intervals still open at that checkpoint are stored as provisional records.
            activity = m_store->intervals(std::nullopt, true);
            sessions = m_store->sessions(std::nullopt);
        }
        CsvExportFiles(*folder).write(currentDate(), activity, sessions, m_preferences.rules);
    } catch (const std::exception &error) {
        assignErrorMessage(QStringLiteral("Export failed. ") + QString::fromUtf8(error.what()));
    }
}

void AppModel::resetHistory(const std::optional<DateInterval> &range)
{
    if (!m_store || m_preview)
        return;
    // After a storage failure nothing can be deleted: the running session is left alone too.
    if (m_collectionFailed)
        return;
    endSession();
    m_monitor.stop(currentDate(), uptime());
    checkpoint(true);
    if (m_collectionFailed)
        return;
    try {
        m_store->clear(range);
    } catch (const std::exception &error) {
        handleStorageFailure(error, StorageTask::clearHistory);
        return;
    }
    assignTimer(PomodoroEngine());
    m_monitor.reset();
    reloadHistory();
    sample();
    if (m_ports.presentation)
        m_ports.presentation->publish(*this);
}

void AppModel::retryStorage()
{
    if (m_preview)
        return;
    // Resume the start-up at the first step that had not succeeded, so retrying again is safe.
    if (!m_preferencesLoaded) {
        if (!loadStoredPreferences())
            return;
        m_preferencesLoaded = true;
        // A task typed while the settings were unreadable stays; otherwise the stored one
        // comes back, so that the next start does not store an empty task over it.
        if (m_task.isEmpty())
            setTask(QString::fromStdString(m_preferences.task));
    }
    if (!m_store && !openStore())
        return;
    if (m_needsRecovery) {
        if (!recoverTimer())
            return;
        setShowOnboarding(!m_preferences.onboardingCompleted);
        installObservers();
    }
    m_collectionFailed = false;
    if (m_ports.presentation)
        m_ports.presentation->update(*this);
    checkpoint(false);
    if (!m_collectionFailed) {
        assignErrorMessage(std::nullopt);
        refreshForeground();
    }
}

void AppModel::prepareForTermination()
{
    if (m_preview || m_terminated)
        return;
    m_terminated = true;
    m_monitor.stop(currentDate(), uptime());
    pause();
    // After a failure of the writes alone the store may take them again: one last try keeps the
    // sessions finished since. Never over a checkpoint that could not be read, which a write
    // would replace.
    if (m_collectionFailed && m_store && !m_needsRecovery)
        m_collectionFailed = false;
    checkpoint(true);
}

} // namespace ombrel
