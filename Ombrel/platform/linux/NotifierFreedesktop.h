#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ombrel::platform {

// Notifications through the desktop's notification server (org.freedesktop.Notifications on
// `sessionBus`). The protocol has no permission of its own: asking for it means checking that
// a server answers. Delivery failures are dropped, as a notification that cannot be shown is
// not worth an error.
class NotifierFreedesktop : public QObject
{
    Q_OBJECT

public:
    explicit NotifierFreedesktop(QDBusConnection sessionBus, QObject *parent = nullptr);

    // Asks the server who it is; `done` gets none when it answered, else the error's
    // description. Called on the GUI thread, never after this object is gone.
    void requestAuthorization(std::function<void(std::optional<QString> error)> done);

    // Posts `title` and `body` as plain text, with the desktop's "complete" sound or silently.
    void post(const QString &title, const QString &body, bool withSound);

private:
    void send(const QString &title, const QString &body, bool withSound);

    QDBusConnection m_bus;
    std::optional<QStringList> m_capabilities;
};

} // namespace ombrel::platform
