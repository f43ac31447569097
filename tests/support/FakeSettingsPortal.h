#pragma once

#include "PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <map>
#include <utility>

namespace ombrel::test {

// The part of the desktop portal that the settings adapters use, served on a test's private
// bus: Read answers the values the test set, wrapped in a second variant as the portal does,
// or the portal's NotFound error; change() sets a value and sends SettingChanged.
class FakeSettingsPortal : public QDBusVirtualObject
{
public:
    explicit FakeSettingsPortal(PrivateBus &bus)
        : m_connection(bus.connect(QStringLiteral("fake-settings-portal")))
    {
        m_registered =
            m_connection.isConnected() && m_connection.registerVirtualObject(kPath(), this) &&
            m_connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakeSettingsPortal() override { leave(); }

    [[nodiscard]] bool isServing() const { return m_registered; }

    // Takes the portal off the bus, as on a desktop without one.
    void leave()
    {
        if (!m_registered)
            return;
        m_connection.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_connection.unregisterObject(kPath());
        m_registered = false;
    }

    void set(const QString &group, const QString &key, const QVariant &value)
    {
        m_values[{group, key}] = value;
    }

    void change(const QString &group, const QString &key, const QVariant &value)
    {
        set(group, key, value);
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath(), kInterface(), QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_connection.send(signal);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != kInterface() || message.member() != u"Read" ||
            message.arguments().size() != 2)
            return false;
        const auto found =
            m_values.find({message.arguments()[0].toString(), message.arguments()[1].toString()});
        if (found == m_values.end()) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found")));
            return true;
        }
        connection.send(message.createReply(
            QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(found->second))))));
        return true;
    }

private:
    static QString kPath() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
    static QString kInterface() { return QStringLiteral("org.freedesktop.portal.Settings"); }

    QDBusConnection m_connection;
    bool m_registered = false;
    std::map<std::pair<QString, QString>, QVariant> m_values;
};

} // namespace ombrel::test
