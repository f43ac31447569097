#pragma once

#include "platform/MotionPreference.h"
#include "platform/linux/DesktopSettingsPortal.h"

#include <optional>

namespace ombrel::platform {

// Reduce motion from the settings portal: GNOME's org.gnome.desktop.interface
// enable-animations (false asks for less motion) and KDE's org.kde.kdeglobals.KDE
// AnimationDurationFactor (0 asks for less motion). Either one asking is enough; motion is
// allowed until the portal answers and where there is none.
class MotionPreferencePortal : public MotionPreference
{
    Q_OBJECT
public:
    explicit MotionPreferencePortal(QDBusConnection bus, QObject *parent = nullptr);

    [[nodiscard]] bool reduceMotion() const override;

    // What one portal value says: true = reduce, false = allow, none = not a value of its kind.
    [[nodiscard]] static std::optional<bool> gnomeAsksToReduce(const QVariant &enableAnimations);
    [[nodiscard]] static std::optional<bool> kdeAsksToReduce(const QVariant &durationFactor);

private:
    void take(std::optional<bool> &slot, std::optional<bool> value);

    DesktopSettingsPortal m_portal;
    std::optional<bool> m_gnome;
    std::optional<bool> m_kde;
};

} // namespace ombrel::platform
