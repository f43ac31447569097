#include "platform/linux/DesktopSettingsPortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace ombrel::platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
} // namespace

DesktopSettingsPortal::DesktopSettingsPortal(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // The bus finds the slot by its parameters' type names, so QDBusVariant must be known by
    // name, and by its exact normalized signature (no spaces).
    qRegisterMetaType<QDBusVariant>();
    // clang-format off
    if (m_bus.isConnected())
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                      SLOT(relaySettingChanged(QString,QString,QDBusVariant)));
    // clang-format on
}

QVariant DesktopSettingsPortal::unwrapped(QVariant value)
{
    // The portal's Read answers a variant holding the value's variant; some versions add none.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

void DesktopSettingsPortal::read(const QString &group,
                                 const QString &key,
                                 std::function<void(QVariant)> answer)
{
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(
            this, [answer = std::move(answer)] { answer(QVariant()); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher,
            &QDBusPendingCallWatcher::finished,
            this,
            [answer = std::move(answer)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                answer(reply.isError() ? QVariant() : unwrapped(reply.argumentAt(0)));
            });
}

void DesktopSettingsPortal::relaySettingChanged(const QString &group,
                                                const QString &key,
                                                const QDBusVariant &value)
{
    Q_EMIT settingChanged(group, key, unwrapped(value.variant()));
}

} // namespace ombrel::platform
