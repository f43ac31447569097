#pragma once

#include "TimerPhase.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace ombrel {

// What the launch decision reads.
struct LaunchInputs
{
    bool showInDock = true;
    bool showOnboarding = false;
    bool collectionFailed = false;
    bool trayAvailable = true;
};

// Whether the dashboard is ordered out right after launch: only when the user chose no taskbar
// entry, nothing needs their attention, and a tray icon keeps the running tracker reachable.
// Without a tray the dashboard stays, whatever the setting says.
[[nodiscard]] bool hidesDashboardAtLaunch(const LaunchInputs &inputs);

// The taskbar entry the dashboard keeps: the setting, except that it stays on without a tray.
[[nodiscard]] bool keepsTaskbarEntry(bool showInDock, bool trayAvailable);

// The tray icon's tooltip and accessible text: "Tarvel Focus, ready" while the timer is ready,
// else "Tarvel Focus, " and the window title (the remaining time).
[[nodiscard]] QString trayText(TimerPhase phase, const QString &windowTitle);

// The pause command of the menus.
struct PauseCommand
{
    QString title;
    bool enabled = false;
    bool resumes = false; // pressing it resumes rather than pauses
};
[[nodiscard]] PauseCommand pauseCommand(TimerPhase phase);

// The screen edge a tray sits on: the one nearest to its icon's centre; a horizontal edge when
// two are as near.
enum class TrayEdge { top, bottom, left, right };
[[nodiscard]] TrayEdge trayEdge(const QRect &icon, const QRect &screen);

// Where the tray panel or menu of `size` opens for the tray icon's rectangle `icon` (the pointer
// as a one-pixel rectangle when the tray does not say) on `screen`: beside the icon on the side
// away from the tray's edge, a few pixels off, centred on the icon along the edge and kept inside
// `available`, the screen less its panels. It never covers the icon.
[[nodiscard]] QRect
trayPopupGeometry(const QRect &icon, QSize size, const QRect &screen, const QRect &available);

} // namespace ombrel
