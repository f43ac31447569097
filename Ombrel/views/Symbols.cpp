#include "views/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace ombrel {

namespace {

void drawSymbol(QPainter &p, Symbol symbol, qreal s)
{
    const qreal c = s / 2;
    switch (symbol) {
    case Symbol::sun: {
        p.drawEllipse(QPointF(c, c), s * 0.2, s * 0.2);
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * std::numbers::pi / 4;
            p.drawLine(QPointF(c + std::cos(a) * s * 0.32, c + std::sin(a) * s * 0.32),
                       QPointF(c + std::cos(a) * s * 0.45, c + std::sin(a) * s * 0.45));
        }
        return;
    }
    case Symbol::chart:
        p.drawLine(QPointF(s * 0.1, s * 0.88), QPointF(s * 0.9, s * 0.88));
        p.drawLine(QPointF(s * 0.25, s * 0.78), QPointF(s * 0.25, s * 0.5));
        p.drawLine(QPointF(s * 0.5, s * 0.78), QPointF(s * 0.5, s * 0.2));
        p.drawLine(QPointF(s * 0.75, s * 0.78), QPointF(s * 0.75, s * 0.38));
        return;
    case Symbol::gear: {
        p.drawEllipse(QPointF(c, c), s * 0.14, s * 0.14);
        QPainterPath teeth;
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * std::numbers::pi / 4;
            teeth.moveTo(c + std::cos(a) * s * 0.3, c + std::sin(a) * s * 0.3);
            teeth.lineTo(c + std::cos(a) * s * 0.44, c + std::sin(a) * s * 0.44);
        }
        p.drawPath(teeth);
        p.drawEllipse(QPointF(c, c), s * 0.3, s * 0.3);
        return;
    }
    case Symbol::power:
        p.drawArc(QRectF(s * 0.14, s * 0.16, s * 0.72, s * 0.72), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c, s * 0.08), QPointF(c, s * 0.48));
        return;
    case Symbol::pauseCircle:
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        p.drawLine(QPointF(s * 0.41, s * 0.33), QPointF(s * 0.41, s * 0.67));
        p.drawLine(QPointF(s * 0.59, s * 0.33), QPointF(s * 0.59, s * 0.67));
        return;
    case Symbol::playCircle: {
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        QPainterPath play;
        play.moveTo(s * 0.41, s * 0.32);
        play.lineTo(s * 0.68, c);
        play.lineTo(s * 0.41, s * 0.68);
        play.closeSubpath();
        p.drawPath(play);
        return;
    }
    case Symbol::hammer:
        p.drawLine(QPointF(s * 0.2, s * 0.85), QPointF(s * 0.62, s * 0.43));
        p.drawLine(QPointF(s * 0.42, s * 0.27), QPointF(s * 0.78, s * 0.63));
        p.drawLine(QPointF(s * 0.42, s * 0.27), QPointF(s * 0.55, s * 0.14));
        return;
    case Symbol::magnifier:
        p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.28, s * 0.28);
        p.drawLine(QPointF(s * 0.63, s * 0.63), QPointF(s * 0.88, s * 0.88));
        return;
    case Symbol::globe:
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        p.drawEllipse(QPointF(c, c), s * 0.18, s * 0.42);
        p.drawLine(QPointF(s * 0.08, c), QPointF(s * 0.92, c));
        p.drawLine(QPointF(s * 0.18, s * 0.3), QPointF(s * 0.82, s * 0.3));
        p.drawLine(QPointF(s * 0.18, s * 0.7), QPointF(s * 0.82, s * 0.7));
        return;
    case Symbol::trash:
        p.drawLine(QPointF(s * 0.15, s * 0.25), QPointF(s * 0.85, s * 0.25));
        p.drawLine(QPointF(s * 0.4, s * 0.12), QPointF(s * 0.6, s * 0.12));
        p.drawRoundedRect(QRectF(s * 0.25, s * 0.25, s * 0.5, s * 0.63), s * 0.06, s * 0.06);
        p.drawLine(QPointF(s * 0.42, s * 0.4), QPointF(s * 0.42, s * 0.74));
        p.drawLine(QPointF(s * 0.58, s * 0.4), QPointF(s * 0.58, s * 0.74));
        return;
    case Symbol::ellipsis:
        p.save();
        p.setBrush(p.pen().color());
        p.setPen(Qt::NoPen);
        for (const qreal x : {0.2, 0.5, 0.8})
            p.drawEllipse(QPointF(s * x, c), s * 0.08, s * 0.08);
        p.restore();
        return;
    case Symbol::checkmarkCircle: {
        p.save();
        p.setBrush(p.pen().color());
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        p.restore();
        QPainterPath tick;
        tick.moveTo(s * 0.3, s * 0.52);
        tick.lineTo(s * 0.45, s * 0.66);
        tick.lineTo(s * 0.7, s * 0.36);
        // The tick is cut out of the disc.
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawPath(tick);
        p.restore();
        return;
    }
    case Symbol::circle:
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        return;
    }
}

QPixmap symbolPixmap(Symbol symbol, const QColor &color, int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, std::max(1.2, size / 11.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawSymbol(painter, symbol, size);
    return pixmap;
}

} // namespace

QIcon symbolIcon(Symbol symbol, const QColor &color, int size)
{
    QIcon icon;
    icon.addPixmap(symbolPixmap(symbol, color, size, 1.0));
    icon.addPixmap(symbolPixmap(symbol, color, size, 2.0));
    return icon;
}

} // namespace ombrel
