#pragma once

#include "SystemColorScheme.h"
#include "platform/linux/DesktopSettingsPortal.h"

#include <optional>

namespace ombrel::platform {

// The desktop's colour scheme from the portal's org.freedesktop.appearance color-scheme
// (1 prefers dark, 2 prefers light, 0 states nothing). Light until the portal has answered,
// and for good where there is no portal.
class SystemColorSchemePortal : public SystemColorScheme
{
    Q_OBJECT
public:
    explicit SystemColorSchemePortal(QDBusConnection bus, QObject *parent = nullptr);

    [[nodiscard]] ColorScheme current() const override { return m_scheme; }

    // The scheme a portal value states; none for a value of the wrong kind.
    [[nodiscard]] static std::optional<ColorScheme> fromPortalValue(const QVariant &value);

private:
    void take(const QVariant &value);

    DesktopSettingsPortal m_portal;
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace ombrel::platform
