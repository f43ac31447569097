#pragma once

#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::platform {

class DefaultsStore;

// Notifications through the desktop's notification server (org.freedesktop.Notifications on
// `sessionBus`). The protocol has no permission of its own: asking for it checks that a server
// answers and then keeps the user's yes in `defaults`, and nothing is posted before that yes,
// as the user never agreed to it. Delivery failures are dropped.
class NotifierFreedesktop final : public QObject, public Notifier
{
    Q_OBJECT

public:
    // The entry of `defaults` that keeps the permission.
    static constexpr const char *kAuthorizedKey = "notificationsAuthorized";

    // `defaults` must outlive the notifier.
    NotifierFreedesktop(QDBusConnection sessionBus,
                        DefaultsStore &defaults,
                        QObject *parent = nullptr);

    void requestAuthorization(
        std::function<void(bool granted, std::optional<QString> error)> completion) override;
    void authorization(std::function<void(Authorization)> completion) override;
    // Posts the title and body as plain text, with the desktop's "complete" sound or silently.
    void post(const NotificationRequest &request) override;

private:
    [[nodiscard]] bool authorized();
    void send(const NotificationRequest &request);

    QDBusConnection m_bus;
    DefaultsStore &m_defaults;
    std::optional<bool> m_authorized;
    std::optional<QStringList> m_capabilities;
};

} // namespace ombrel::platform
