#include "windows/DesktopCardWindow.h"

#include "platform/OwnWindowHints.h"

#include <QMouseEvent>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ombrel {

DesktopCardWindow::DesktopCardWindow(bool masked, platform::OwnWindowHints *hints)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                  Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_masked(masked)
    , m_hints(hints)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::OpenHandCursor);
}

void DesktopCardWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The window manager moves the window itself where it can; it knows the screens' edges.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void DesktopCardWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragOffset)
        move(event->globalPosition().toPoint() - *m_dragOffset);
}

void DesktopCardWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_dragOffset.reset();
}

void DesktopCardWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved(pos());
}

void DesktopCardWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyShape();
}

void DesktopCardWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_masked && windowHandle() && !m_followsScreen) {
        m_followsScreen = true;
        // Another screen may have another pixel ratio.
        connect(windowHandle(), &QWindow::screenChanged, this, &DesktopCardWindow::applyShape);
    }
    applyShape();
}

QRegion DesktopCardWindow::shapeInDevicePixels(QSize devicePixels, qreal deviceRadius)
{
    QRegion shape;
    const int w = devicePixels.width();
    const int h = devicePixels.height();
    if (w <= 0 || h <= 0)
        return shape;
    const qreal r = std::clamp(deviceRadius, 0.0, std::min(w, h) / 2.0);
    // Rows with the same span make one rectangle.
    int bandTop = 0;
    int bandInset = -1;
    const auto closeBand = [&](int end) {
        if (bandInset >= 0 && end > bandTop && w - 2 * bandInset > 0)
            shape += QRect(bandInset, bandTop, w - 2 * bandInset, end - bandTop);
    };
    for (int y = 0; y < h; ++y) {
        // How far the row's middle is into the corner's height, from the nearer edge.
        const qreal fromEdge = std::min(y + 0.5, h - y - 0.5);
        int inset = 0;
        if (fromEdge < r) {
            const qreal dy = r - fromEdge;
            inset = int(std::lround(r - std::sqrt(r * r - dy * dy)));
        }
        if (inset != bandInset) {
            closeBand(y);
            bandTop = y;
            bandInset = inset;
        }
    }
    closeBand(h);
    return shape;
}

void DesktopCardWindow::applyShape()
{
    if (!m_masked)
        return;
    const qreal ratio = devicePixelRatioF();
    if (m_hints && windowHandle() != nullptr) {
        const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
        // Qt would put its own mask back over ours.
        if (!mask().isEmpty())
            clearMask();
        if (m_hints->setShapeInDevicePixels(*windowHandle(),
                                            shapeInDevicePixels(pixels, kCornerRadius * ratio)))
            return;
    }
    // Where the shape cannot be set in device pixels, Qt's mask in logical ones.
    setMask(shapeInDevicePixels(size(), kCornerRadius));
}

} // namespace ombrel
