#pragma once

#include "services/PausePanelHost.h"

namespace ombrel {

class AppIconProvider;

namespace platform {
class Announcer;
class MotionPreference;
class WindowSystem;
} // namespace platform

// The real pause panels: a frameless window over the whole screen of the covered application,
// above everything else (the window manager is bypassed on X11, so panels and docks are covered
// too and the active window never changes to ours), never taking activation. It takes the
// keyboard by a grab instead, so the scene's Return and Escape work while another application
// stays active underneath.
class PausePanels final : public PausePanelHost
{
public:
    struct Ports
    {
        platform::WindowSystem *windows = nullptr; // where the covered application is; may be null
        platform::MotionPreference *motion = nullptr;
        platform::Announcer *announcer = nullptr;
        AppIconProvider *icons = nullptr;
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
