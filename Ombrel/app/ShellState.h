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

// Where the tray panel of `size` opens for a click at `cursor`: below and to the left of the
// pointer (trays sit mostly in a top or bottom corner), kept inside `available`.
[[nodiscard]] QRect panelGeometry(QPoint cursor, QSize size, const QRect &available);

} // namespace ombrel
