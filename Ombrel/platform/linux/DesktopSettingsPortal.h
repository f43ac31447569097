#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <functional>

#include <QDBusVariant>

namespace ombrel::platform {

// The desktop portal's settings (org.freedesktop.portal.Settings on the session bus): reads one
// value asynchronously and relays the portal's change signal. A missing bus or portal is not an
// error: the read answers with an invalid value and no change ever comes.
class DesktopSettingsPortal : public QObject
{
    Q_OBJECT
public:
    explicit DesktopSettingsPortal(QDBusConnection bus, QObject *parent = nullptr);

    // Asks for `key` of `group`; `answer` runs later on this object's thread with the value,
    // unwrapped from its variants, or an invalid QVariant when there is none.
    void read(const QString &group, const QString &key, std::function<void(QVariant)> answer);

    // The value inside any number of D-Bus variant wrappings.
    [[nodiscard]] static QVariant unwrapped(QVariant value);

Q_SIGNALS:
    void settingChanged(const QString &group, const QString &key, const QVariant &value);

public Q_SLOTS:
    // Called by the bus for the portal's SettingChanged signal.
    void relaySettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QDBusConnection m_bus;
};

} // namespace ombrel::platform
