/*
 * Works out small decisions for the shell from plain values: whether the dashboard is hidden at
 * launch, what the tray and the pause command say, and where the tray panel opens. Nothing here
 * keeps state or touches a window, so the same input gives the same answer.
 */
#include "app/ShellState.h"

#include <algorithm>
#include <iterator>
#include <utility>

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
    // Disabled while ready, where there is nothing to pause; the paused phase gives an enabled
    // Resume Timer.
    command.enabled = phase != TimerPhase::ready;
    return command;
}

TrayEdge trayEdge(const QRect &icon, const QRect &screen)
{
    const QPoint c = icon.center();
    const std::pair<int, TrayEdge> distances[] = {
        {c.y() - screen.top(), TrayEdge::top},
        {screen.bottom() - c.y(), TrayEdge::bottom},
        {c.x() - screen.left(), TrayEdge::left},
        {screen.right() - c.x(), TrayEdge::right},
    };
    // min_element keeps the first of equal distances, so the order of the list settles ties: an
    // icon as near to the top as to the left counts as top.
    return std::min_element(std::begin(distances),
                            std::end(distances),
                            [](const auto &a, const auto &b) { return a.first < b.first; })
        ->second;
}

QRect trayPopupGeometry(const QRect &icon, QSize size, const QRect &screen, const QRect &available)
{
    // Apart from the icon by this much, so the two read as separate things.
    constexpr int kGap = 4;
    const auto along = [](int centre, int extent, int low, int high) {
        // Centre 1900 and extent 300 in the range 0 to 1919 give 1750, cut to 1620, so the last
        // pixel is 1919. The inner max() keeps the bounds in order, as std::clamp requires, when
        // the extent is larger than the range; the popup then starts at low.
        return std::clamp(centre - extent / 2, low, std::max(low, high - extent + 1));
    };
    QRect popup(QPoint(), size);
    switch (trayEdge(icon, screen)) {
    case TrayEdge::top:
        // QRect's bottom() is its last row, hence the + 1: an icon ending at row 23 puts the popup
        // at 28, with rows 24 to 27 free. max() can only push it further from the icon.
        popup.moveTop(std::max(icon.bottom() + 1 + kGap, available.top()));
        popup.moveLeft(along(icon.center().x(), size.width(), available.left(), available.right()));
        break;
    case TrayEdge::bottom:
        popup.moveBottom(std::min(icon.top() - 1 - kGap, available.bottom()));
        popup.moveLeft(along(icon.center().x(), size.width(), available.left(), available.right()));
        break;
    case TrayEdge::left:
        popup.moveLeft(std::max(icon.right() + 1 + kGap, available.left()));
        popup.moveTop(along(icon.center().y(), size.height(), available.top(), available.bottom()));
        break;
    case TrayEdge::right:
        popup.moveRight(std::min(icon.left() - 1 - kGap, available.right()));
        popup.moveTop(along(icon.center().y(), size.height(), available.top(), available.bottom()));
        break;
    }
    return popup;
}

} // namespace ombrel
