#pragma once

#include "AppModelHarness.h"

#include <QString>

#include <string>

namespace ombrel::test {

// Starts the model of a user past the onboarding with tracking on and the file manager in
// front; `extra` holds further preference members, each led by a comma.
inline AppModel &startTracking(AppModelHarness &h, const std::string &extra = {})
{
    h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true)" + extra + "}");
    h.windows.front = platform::RunningApplication{
        QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"), 7};
    return h.start();
}

} // namespace ombrel::test
