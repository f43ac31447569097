#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <optional>

namespace ombrel {

namespace platform {
class OwnWindowHints;
}

// A card of our own on the desktop layer: a frameless window kept below normal windows that never
// takes focus, drawn with rounded corners on a translucent background (or cut to that shape where
// the desktop cannot show translucent pixels). Dragging it anywhere moves it. Subclasses paint it.
// The window system cuts the shape in device pixels where it can, else Qt's mask does.
class DesktopCardWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 23;

    // `masked`: cut the window to the card's shape, through `hints` (not owned, may be null)
    // where they can.
    DesktopCardWindow(bool masked, platform::OwnWindowHints *hints);

    // The card's shape in device pixels: a rectangle of `devicePixels` with corners of
    // `deviceRadius`, each row of pixels kept whose middle lies inside, so a corner steps by one
    // device pixel at any scale.
    [[nodiscard]] static QRegion shapeInDevicePixels(QSize devicePixels, qreal deviceRadius);

Q_SIGNALS:
    // The window's position changed, by a drag or by the program.
    void moved(QPoint position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Cuts the window to the card's shape at its present size and screen.
    void applyShape();

    bool m_masked;
    platform::OwnWindowHints *m_hints;
    bool m_followsScreen = false;
    // Set while a drag that the window manager does not run for us is under way.
    std::optional<QPoint> m_dragOffset;
};

} // namespace ombrel
