#include "platform/DesktopCardWindow.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

namespace ombrel {

DesktopCardWindow::DesktopCardWindow(bool masked)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                  Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_masked(masked)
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
    if (!m_masked)
        return;
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}

} // namespace ombrel
