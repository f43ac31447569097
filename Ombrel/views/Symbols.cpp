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
