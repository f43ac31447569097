#pragma once

#include "TimerWidgetFace.h"

#include <QPoint>
#include <QWidget>

namespace ombrel {

// The floating desktop timer: a frameless window kept below normal windows that never takes
// focus, showing the timer face on a rounded paper card. Dragging it anywhere moves it.
class DesktopTimerWindow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 23;

    // `masked`: cut the window to the card's shape, for a desktop that cannot show translucent
    // pixels.
    explicit DesktopTimerWindow(bool masked);

    // What the face shows; repaints only when the drawing would change.
    void setFace(const TimerWidgetFace &face);
    [[nodiscard]] const TimerWidgetFace &face() const { return m_face; }

    // The card and the face as the window paints them, for a drawing of `size` in `scheme`.
    static void paintCard(QPainter &painter,
                          const QRectF &bounds,
                          const TimerWidgetFace &face,
                          ColorScheme scheme);

Q_SIGNALS:
    // The window's position changed, by a drag or by the program.
    void moved(QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TimerWidgetFace m_face;
    bool m_masked;
    // Set while a drag that the window manager does not run for us is under way.
    std::optional<QPoint> m_dragOffset;
};

} // namespace ombrel
