#include "kit/Hairline.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ombrel {

int hairlinePixels(qreal devicePixelRatio)
{
    return std::max(1, int(std::floor(devicePixelRatio + 1e-6)));
}

HairlineBand hairlineBand(const QPainter &painter, Qt::Orientation orientation, qreal at)
{
    const QTransform device = painter.deviceTransform();
    const bool level = orientation == Qt::Horizontal;
    // Scale and offset of the device's pixels along the line's thickness; drawing is only ever
    // scaled and moved here, never rotated.
    const qreal scale = level ? device.m22() : device.m11();
    const qreal offset = level ? device.dy() : device.dx();
    if (scale <= 0)
        return {at, 1};
    // Rounded as Qt rounds a widget's place to device pixels when it clips the widget, halves
    // up, so the band of a one-pixel widget lies inside it.
    const qreal first = std::floor(at * scale + offset + 0.5);
    // The scale is the device pixel ratio, also where a widget is rendered into an image.
    return {(first - offset) / scale, hairlinePixels(scale) / scale};
}

void paintHairline(QPainter &painter,
                   Qt::Orientation orientation,
                   qreal at,
                   qreal from,
                   qreal to,
                   const QColor &color)
{
    const HairlineBand band = hairlineBand(painter, orientation, at);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (orientation == Qt::Horizontal)
        painter.fillRect(QRectF(from, band.start, to - from, band.thickness), color);
    else
        painter.fillRect(QRectF(band.start, from, band.thickness, to - from), color);
    painter.restore();
}

Hairline::Hairline(Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent)
    , m_orientation(orientation)
{
    setFrameShape(QFrame::NoFrame);
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

bool Hairline::event(QEvent *event)
{
    // Whoever sets the colour may also have switched on the background fill. It would cover one
    // or two device pixels, and a filled widget hides what its parent paints beneath it.
    if (event->type() == QEvent::Polish)
        setAutoFillBackground(false);
    return QFrame::event(event);
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color = palette().color(QPalette::Window);
    if (m_orientation == Qt::Horizontal)
        paintHairline(painter, m_orientation, 0, 0, width(), color);
    else
        paintHairline(painter, m_orientation, 0, 0, height(), color);
}

} // namespace ombrel
