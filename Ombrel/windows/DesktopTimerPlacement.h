#pragma once

#include "platform/ScreenList.h"
#include "store/DesktopWidgetSize.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace ombrel {

// Where the floating desktop timer goes and how large it is.
class DesktopTimerPlacement
{
public:
    DesktopTimerPlacement() = delete;

    using Screens = std::vector<platform::ScreenList::Screen>;

    // A new timer's distance from the top-left corner of the primary screen's work area.
    static constexpr int kInset = 22;

    // 158 × 158 for small, 338 × 158 for medium; empty for off.
    [[nodiscard]] static QSize contentSize(DesktopWidgetSize size);
    // Where a new timer opens: inset from the primary screen's work area; none without screens.
    [[nodiscard]] static std::optional<QPoint> defaultOrigin(const Screens &screens);
    // The origin that keeps `frame` inside the work area of the screen holding most of it. A
    // frame on no screen at all (its screen was removed, or it was saved on another setup) is
    // brought into the primary screen's work area, so the timer never stays where nobody can
    // see or drag it. Without screens the origin stays.
    [[nodiscard]] static QPoint keptOnScreen(const QRect &frame, const Screens &screens);
};

} // namespace ombrel
