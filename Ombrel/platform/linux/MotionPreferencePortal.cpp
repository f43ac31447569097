/*
 * Combines two desktop settings into one answer on whether to reduce motion. Initial reads and
 * later change signals both pass through a converter and then take(), which stores the value in
 * its desktop's slot and emits changed() only when the combined answer flips. An empty slot means
 * no usable value has come yet and counts as no request.
 */
#include "MotionPreferencePortal.h"

namespace ombrel::platform {

namespace {
const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");
} // namespace

MotionPreferencePortal::MotionPreferencePortal(QDBusConnection bus, QObject *parent)
    : MotionPreference(parent)
    , m_portal(std::move(bus))
{
    // Connected before the reads are started, so a change signalled while they are pending still
    // arrives.
    connect(&m_portal,
            &DesktopSettingsPortal::settingChanged,
            this,
            [this](const QString &group, const QString &key, const QVariant &value) {
                if (group == kGnomeGroup && key == kGnomeKey)
                    take(m_gnome, gnomeAsksToReduce(value));
                else if (group == kKdeGroup && key == kKdeKey)
                    take(m_kde, kdeAsksToReduce(value));
            });
    m_portal.read(kGnomeGroup, kGnomeKey, [this](const QVariant &value) {
        take(m_gnome, gnomeAsksToReduce(value));
    });
    m_portal.read(
        kKdeGroup, kKdeKey, [this](const QVariant &value) { take(m_kde, kdeAsksToReduce(value)); });
}

bool MotionPreferencePortal::reduceMotion() const
{
    return m_gnome.value_or(false) || m_kde.value_or(false);
}

std::optional<bool> MotionPreferencePortal::gnomeAsksToReduce(const QVariant &enableAnimations)
{
    // The type is checked first because toBool() gives false for an invalid value, which would
    // then pass for a request to reduce motion.
    if (enableAnimations.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return !enableAnimations.toBool();
}

std::optional<bool> MotionPreferencePortal::kdeAsksToReduce(const QVariant &durationFactor)
{
    const QMetaType type = durationFactor.metaType();
    if (type != QMetaType::fromType<double>() && type != QMetaType::fromType<int>() &&
        type != QMetaType::fromType<uint>())
        return std::nullopt;
    // Only exactly zero asks for less motion; a factor of 0.5 does not.
    return durationFactor.toDouble() == 0;
}

void MotionPreferencePortal::take(std::optional<bool> &slot, std::optional<bool> value)
{
    // An unusable value leaves the last good one in place.
    if (!value)
        return;
    const bool before = reduceMotion();
    slot = value;
    if (reduceMotion() != before)
        Q_EMIT changed();
}

} // namespace ombrel::platform
