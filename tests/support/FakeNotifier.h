/*
 * Records posts and queues each authorization answer on the application object, so a completion
 * runs from the event loop, after the asking call has returned.
 */
#pragma once

#include "platform/Notifier.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <optional>
#include <vector>

namespace ombrel::test {

// Records what is posted; answers from the event loop, as a real notification server does.
class FakeNotifier final : public platform::Notifier
{
public:
    std::vector<platform::NotificationRequest> posted;
    Authorization current = Authorization::notDetermined;
    bool grant = true;
    std::optional<QString> requestError;
    int authorizationRequests = 0;

    void requestAuthorization(
        std::function<void(bool granted, std::optional<QString> error)> completion) override
    {
        ++authorizationRequests;
        // An error outweighs grant: with grant true and requestError set, the completion gets
        // false and the error, and current keeps its value.
        const bool granted = grant && !requestError;
        if (granted)
            current = Authorization::authorized;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [completion, granted, error = requestError] { completion(granted, error); },
            Qt::QueuedConnection);
    }
    void authorization(std::function<void(Authorization)> completion) override
    {
        // The status is captured now, so changing current before the event loop runs does not
        // alter this answer.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [completion, status = current] { completion(status); },
            Qt::QueuedConnection);
    }
    void post(const platform::NotificationRequest &request) override { posted.push_back(request); }
};

} // namespace ombrel::test
