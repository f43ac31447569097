#pragma once

#include <QObject>

namespace ombrel::platform {

// The login session's changes of state: the computer going to sleep and waking, the screens
// going dark and back, and the user switching to another session and back. Signals are emitted
// on the GUI thread. A desktop without one of these sources simply never emits its signals.
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The computer is about to sleep. An adapter that can delay the sleep holds it until every
    // receiver has returned, so connect directly: work done in the slot lands before the sleep.
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();
    // This login session stopped or started being the one in front of the user.
    void sessionDidResignActive();
    void sessionDidBecomeActive();
};

} // namespace ombrel::platform
