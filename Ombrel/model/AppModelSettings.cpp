#include "model/AppModel.h"

#include "model/Presentation.h"

namespace ombrel {

bool AppModel::updatePreferences(const std::function<void(Preferences &)> &change)
{
    if (!m_preferencesLoaded) {
        assignErrorMessage(QStringLiteral("Settings could not be read. Retry storage before "
                                          "changing settings; the existing file has been "
                                          "preserved."));
        return false;
    }
    // The time up to the change is recorded and stored under the old settings.
    if (!m_preview) {
        sample();
        checkpoint(false);
    }
    Preferences changed = m_preferences;
    change(changed);
    if (!m_preview) {
        try {
            changed.save(*m_ports.defaults);
        } catch (const std::exception &error) {
            assignErrorMessage(QStringLiteral("Settings could not be saved. ") +
                               QString::fromUtf8(error.what()));
            return false;
        }
    }
    const bool presentationChanged = changed.appearance != m_preferences.appearance ||
                                     changed.showInDock != m_preferences.showInDock ||
                                     changed.desktopWidget != m_preferences.desktopWidget;
    assignPreferences(std::move(changed));
    if (m_ports.presentation) {
        if (presentationChanged)
            m_ports.presentation->update(*this);
        m_ports.presentation->publish(*this);
    }
    refreshAnalytics();
    if (!m_preview)
        sample();
    return true;
}

} // namespace ombrel
