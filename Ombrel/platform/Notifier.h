#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace ombrel::platform {

// One notification to show now.
struct NotificationRequest
{
    QString identifier; // stable id of what it is about
    QString title;
    QString body; // plain text; the adapter escapes it where the server reads markup
    bool sound = false;

    bool operator==(const NotificationRequest &) const = default;
};

// The desktop's notifications. Every call is made on the GUI thread and every completion is
// called there, later (never inside the call).
class Notifier
{
public:
    enum class Authorization { notDetermined, denied, authorized };

    virtual ~Notifier() = default;

    // Asks for permission to show alerts with sound. The completion gets whether it was granted
    // and, when asking failed, a description the user can read.
    virtual void requestAuthorization(
        std::function<void(bool granted, std::optional<QString> error)> completion) = 0;
    // Reads the current permission.
    virtual void authorization(std::function<void(Authorization)> completion) = 0;
    // Shows the notification at once. Failure to deliver is not reported: nothing depends on it.
    virtual void post(const NotificationRequest &request) = 0;
};

} // namespace ombrel::platform
