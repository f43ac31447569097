#pragma once

#include "AppModelHarness.h"
#include "X11Main.h"

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/WindowSystemEwmh.h"
#include "services/AppBlocker.h"
#include "windows/PausePanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace ombrel::test {

// The real window system and pause panels on the private display, with the model of a user past
// the rhythm setup on the harness's fake clocks and the blocker started on it. The fixture
// applications' desktop entries name the clients the tests start. The display is the program's
// for all its tests: each test's clients end with it, so the next one finds only its own windows.
class BlockerOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = sharedX11Session();
        if (session == nullptr)
            GTEST_SKIP() << "no X display with a window manager could be started";
        windows = platform::WindowSystemEwmh::connect(session->display().toStdString(), resolver);
        ASSERT_NE(windows, nullptr);
        PausePanels::Ports panelPorts;
        panelPorts.windows = windows.get();
        panelPorts.clock = &h.clock;
        panelPorts.scheduler = &h.scheduler;
        panels = std::make_unique<PausePanels>(panelPorts);

        h.setPreferences(R"({"onboardingCompleted":true})");
        AppModelPorts ports = h.ports();
        ports.windows = windows.get();
        h.start(ports);
        blocker = std::make_unique<AppBlocker>(*windows, h.scheduler, panels.get());
        blocker->start(*h.model);
    }

    void TearDown() override
    {
        if (session != nullptr) {
            EXPECT_TRUE(session->stopClients()) << "a window outlived its client";
        }
    }

    // The window's ICCCM state as the X server holds it (iconic once hidden).
    QString wmState(const QString &window)
    {
        return session->property(window, QStringLiteral("WM_STATE"));
    }

    platform::DesktopEntryIndex index =
        platform::DesktopEntryIndex::scan({QStringLiteral(OMBREL_PLATFORM_FIXTURES)}, QString());
    platform::AppIdentityResolver resolver{index};
    X11Session *session = nullptr;
    std::unique_ptr<platform::WindowSystemEwmh> windows;
    std::unique_ptr<PausePanels> panels;
    AppModelHarness h;
    std::unique_ptr<AppBlocker> blocker;
};

} // namespace ombrel::test
