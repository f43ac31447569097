#pragma once

#include "AppModelHarness.h"
#include "model/AppModel.h"
#include "platform/linux/LinuxPlatform.h"

#include <QString>
#include <QTest>

#include <string>

namespace ombrel::test {

// Makes and starts the harness's model for a user past the onboarding with tracking on, on the
// desktop's window system, idle time, session events, notifier and login item; the other ports
// stay fakes.
inline AppModel &startOnDesktop(AppModelHarness &h, platform::LinuxPlatform &desktop)
{
    h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
    AppModelPorts ports = h.ports();
    ports.windows = &desktop.windows();
    ports.idle = &desktop.idle();
    ports.sessionEvents = &desktop.sessionEvents();
    ports.notifier = &desktop.notifier();
    ports.loginItem = &desktop.loginItem();
    return h.start(ports);
}

// Runs the heartbeat until the model's tracking status reads `status`; false when `timeoutMs`
// runs out first.
inline bool waitForTrackingStatus(AppModelHarness &h, const QString &status, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            h.advance(0.0);
            return h.model->trackingStatus() == status;
        },
        timeoutMs);
}

} // namespace ombrel::test
