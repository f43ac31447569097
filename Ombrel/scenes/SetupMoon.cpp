/*
 * Places the still moon and its dust canvas by plain arithmetic: a 400 × 200 landscape at the
 * origin gives a moon 50 square centred at (148, 42) and a canvas 85 square.
 */
#include "SetupMoon.h"

namespace ombrel {

QRectF SetupMoon::frame(const QRectF &landscape)
{
    const double side = 0.25 * landscape.height();
    const QPointF centre(landscape.left() + 0.37 * landscape.width(),
                         landscape.top() + 0.21 * landscape.height());
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

QRectF SetupMoon::canvas(const QRectF &moon)
{
    const QSizeF size(halo * moon.width(), halo * moon.height());
    return QRectF(moon.center().x() - size.width() / 2,
                  moon.center().y() - size.height() / 2,
                  size.width(),
                  size.height());
}

} // namespace ombrel
