#include "app/ShellState.h"

#include <algorithm>

namespace ombrel {

bool hidesDashboardAtLaunch(const LaunchInputs &inputs)
{
    return !keepsTaskbarEntry(inputs.showInDock, inputs.trayAvailable) && !inputs.showOnboarding &&
           !inputs.collectionFailed;
}

bool keepsTaskbarEntry(bool showInDock, bool trayAvailable)
{
    return showInDock || !trayAvailable;
}

QString trayText(TimerPhase phase, const QString &windowTitle)
{
    return QStringLiteral("Tarvel Focus, ") +
           (phase == TimerPhase::ready ? QStringLiteral("ready") : windowTitle);
}

PauseCommand pauseCommand(TimerPhase phase)
{
    PauseCommand command;
    command.resumes = phase == TimerPhase::paused;
    command.title =
        command.resumes ? QStringLiteral("Resume Timer") : QStringLiteral("Pause Timer");
    command.enabled = phase != TimerPhase::ready;
    return command;
}

QRect panelGeometry(QPoint cursor, QSize size, const QRect &available)
{
    QRect panel(QPoint(cursor.x() - size.width() / 2, cursor.y() + 8), size);
    // A pointer in the lower half is at a bottom panel: open above it.
    if (cursor.y() > available.center().y())
        panel.moveBottom(cursor.y() - 8);
    const int left = std::clamp(panel.left(),
                                available.left(),
                                std::max(available.left(), available.right() - size.width() + 1));
    const int top = std::clamp(panel.top(),
                               available.top(),
                               std::max(available.top(), available.bottom() - size.height() + 1));
    panel.moveTopLeft(QPoint(left, top));
    return panel;
}

} // namespace ombrel
