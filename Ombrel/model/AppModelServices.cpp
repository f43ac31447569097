#include "model/AppModel.h"

#include "model/Presentation.h"

namespace ombrel {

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

void AppModel::retryStorage()
{
    if (m_preview)
        return;
    // Resume the start-up at the first step that had not succeeded, so retrying again is safe.
    if (!m_preferencesLoaded) {
        if (!loadStoredPreferences())
            return;
        m_preferencesLoaded = true;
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

} // namespace ombrel
