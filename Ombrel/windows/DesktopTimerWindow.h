#pragma once

#include "TimerWidgetFace.h"
#include "windows/DesktopCardWindow.h"

namespace ombrel {

// The floating desktop timer: the timer face on a rounded paper card on the desktop layer.
class DesktopTimerWindow final : public DesktopCardWindow
{
    Q_OBJECT
public:
    // `masked`: cut the window to the card's shape, for a desktop that cannot show translucent
    // pixels, through `hints` (not owned, may be null) where they can.
    DesktopTimerWindow(bool masked, platform::OwnWindowHints *hints);

    // What the face shows; repaints only when the drawing would change.
    void setFace(const TimerWidgetFace &face);
    [[nodiscard]] const TimerWidgetFace &face() const { return m_face; }

    // The card and the face as the window paints them, for a drawing of `size` in `scheme`.
    static void paintCard(QPainter &painter,
                          const QRectF &bounds,
                          const TimerWidgetFace &face,
                          ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimerWidgetFace m_face;
};

} // namespace ombrel
