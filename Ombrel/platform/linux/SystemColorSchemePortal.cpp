/*
 * Keeps m_scheme in step with the desktop portal. The constructor connects to changes before it
 * asks for the current value, and both paths end in take(), which emits changed() only when a
 * valid value differs from the scheme held.
 */
#include "platform/linux/SystemColorSchemePortal.h"

namespace ombrel::platform {

namespace {
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
} // namespace

SystemColorSchemePortal::SystemColorSchemePortal(QDBusConnection bus, QObject *parent)
    : SystemColorScheme(parent)
    , m_portal(std::move(bus))
{
    connect(&m_portal,
            &DesktopSettingsPortal::settingChanged,
            this,
            [this](const QString &group, const QString &key, const QVariant &value) {
                if (group == kGroup && key == kKey)
                    take(value);
            });
    m_portal.read(kGroup, kKey, [this](const QVariant &value) { take(value); });
}

std::optional<ColorScheme> SystemColorSchemePortal::fromPortalValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    // Checked exactly, since toUInt() would also accept a string such as "1".
    if (type != QMetaType::fromType<uint>() && type != QMetaType::fromType<int>())
        return std::nullopt;
    switch (value.toUInt()) {
    case 1:
        return ColorScheme::dark;
    case 0:
    case 2:
        return ColorScheme::light;
    default:
        // An unknown number such as 3 states no scheme, so take() keeps the present one.
        return std::nullopt;
    }
}

void SystemColorSchemePortal::take(const QVariant &value)
{
    const std::optional<ColorScheme> scheme = fromPortalValue(value);
    if (!scheme || *scheme == m_scheme)
        return;
    m_scheme = *scheme;
    Q_EMIT changed();
}

} // namespace ombrel::platform
