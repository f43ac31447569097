#pragma once

#include "services/PausePanelHost.h"

namespace ombrel {

class AppIconProvider;

namespace platform {
class Announcer;
class MotionPreference;
class Scheduler;
class WallClock;
class WindowSystem;
} // namespace platform

// The real pause panels: a frameless window over the whole screen of the covered application,
// above everything else. On X11 the window manager is bypassed, so panels and docks are covered
// too and the active window never changes to ours; the panel takes the keyboard by a grab, so
// the scene's Return and Escape work while another application stays active underneath. Where
// the window system activates our windows for us (a compositor that keeps its own front window),
// the panel is a full-screen window it manages, made active each time it takes the keyboard.
class PausePanels final : public PausePanelHost
{
public:
    struct Ports
    {
        platform::WindowSystem *windows = nullptr; // where the covered application is; may be null
        platform::MotionPreference *motion = nullptr;
        platform::Announcer *announcer = nullptr;
        AppIconProvider *icons = nullptr;
        // Required by the pause scene's breath.
        platform::WallClock *clock = nullptr;
        platform::Scheduler *scheduler = nullptr;
    };

    explicit PausePanels(Ports ports);

    // The screen of the application's front window, else the one under the pointer, else the
    // primary one.
    [[nodiscard]] std::optional<QRect> screenFor(const QString &appId) override;
    [[nodiscard]] std::unique_ptr<PausePanelWindow> open(AppBlocker &blocker,
                                                         const QRect &screen) override;

private:
    Ports m_ports;
};

} // namespace ombrel
