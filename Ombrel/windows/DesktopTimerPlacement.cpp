/*
 * Computes the timer's size and position from plain rectangles, without touching a window or
 * keeping state. The caller resizes the window first and then passes its frame to keptOnScreen.
 */
#include "windows/DesktopTimerPlacement.h"

#include <algorithm>

namespace ombrel {

namespace {

// Widened before multiplying, so the area of a large overlap cannot overflow int.
long long overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

QRect workArea(const platform::ScreenList::Screen &screen)
{
    return screen.available.isEmpty() ? screen.geometry : screen.available;
}

} // namespace

QSize DesktopTimerPlacement::contentSize(DesktopWidgetSize size)
{
    switch (size) {
    case DesktopWidgetSize::off:
        return {};
    case DesktopWidgetSize::small:
        return {158, 158};
    case DesktopWidgetSize::medium:
        return {338, 158};
    }
    return {};
}

std::optional<QPoint> DesktopTimerPlacement::defaultOrigin(const Screens &screens)
{
    if (screens.empty())
        return std::nullopt;
    return workArea(screens.front()).topLeft() + QPoint(kInset, kInset);
}

QPoint DesktopTimerPlacement::keptOnScreen(const QRect &frame, const Screens &screens)
{
    if (screens.empty())
        return frame.topLeft();
    // The primary screen stands unless another overlaps more. The overlap is measured on the full
    // geometry, the clamping below uses the work area.
    const platform::ScreenList::Screen *holder = &screens.front();
    long long best = 0;
    for (const platform::ScreenList::Screen &screen : screens) {
        const long long area = overlap(frame, screen.geometry);
        if (area > best) {
            best = area;
            holder = &screen;
        }
    }
    // For an area from 0 to 1920, a frame 158 wide at x 1900 goes to min(1762, 1900) = 1762.
    const QRect area = workArea(*holder);
    // A frame larger than the area keeps its top-left corner inside.
    const int x =
        std::max(area.left(), std::min(area.left() + area.width() - frame.width(), frame.left()));
    const int y =
        std::max(area.top(), std::min(area.top() + area.height() - frame.height(), frame.top()));
    return {x, y};
}

} // namespace ombrel
