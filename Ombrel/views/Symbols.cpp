/*
 * Turns a Symbol and a colour into a QIcon painted on demand by a callback handed to drawnIcon.
 * The callback centres a square in the area it gets, derives a pen that is a whole number of
 * device pixels wide, and passes both to drawSymbol. There every shape is placed as a fraction of
 * the square's side, so one description serves all sizes. Strokes drawn through PixelGrid are
 * moved onto device pixels; all others stay where the fractions put them.
 */
#include "views/Symbols.h"

#include "scenes/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ombrel {

namespace {

// Puts upright and level strokes on whole device pixels: the pen spans a whole number of them
// and a stroke's middle lies where that pen covers pixels fully, so such strokes are as crisp
// at 1.25, 1.5 or 3 as at 1.
struct PixelGrid
{
    // Device pixels per logical one; everything else in the struct is in logical units.
    qreal ratio = 1;
    qreal pen = 1; // logical width, a whole number of device pixels

    // The floor of one device pixel keeps a thin stroke visible. A width of 1.45 at ratio 1.25 is
    // 1.81 device pixels, rounded to 2, which gives a pen of 1.6 logical pixels.
    static PixelGrid forPen(qreal width, qreal ratio)
    {
        const qreal pixels = std::max<qreal>(1, std::round(width * ratio));
        return {ratio, pixels / ratio};
    }

    // The nearest coordinate at which a stroke of the pen covers whole pixels.
    [[nodiscard]] qreal snap(qreal v) const
    {
        // Half the pen in device pixels. It is the stroke's edge, not its middle, that gets
        // rounded, so an odd pen ends up centred on a pixel and an even one between two: at ratio
        // 1 and pen 1, 8 becomes round(7.5) + 0.5 = 8.5, while pen 2 leaves it at 8.
        const qreal half = pen * ratio / 2;
        return (std::round(v * ratio - half) + half) / ratio;
    }

    // Only the coordinate across the stroke is snapped; the ends stay as given.
    void upright(QPainter &p, qreal x, qreal top, qreal bottom) const
    {
        p.drawLine(QPointF(snap(x), top), QPointF(snap(x), bottom));
    }

    void level(QPainter &p, qreal y, qreal left, qreal right) const
    {
        p.drawLine(QPointF(left, snap(y)), QPointF(right, snap(y)));
    }
};

// Expects the painter's origin at the square's corner, a pen in the symbol's colour and no brush.
// Cases that need another brush, pen or composition mode save and restore the painter around it.
void drawSymbol(QPainter &p, Symbol symbol, qreal s, const PixelGrid &grid)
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
        // The baseline lies below the bars' feet at 0.78, leaving a gap that keeps the round caps
        // from running into it.
        grid.level(p, s * 0.88, s * 0.1, s * 0.9);
        grid.upright(p, s * 0.25, s * 0.78, s * 0.5);
        grid.upright(p, s * 0.5, s * 0.78, s * 0.2);
        grid.upright(p, s * 0.75, s * 0.78, s * 0.38);
        return;
    case Symbol::gear: {
        p.drawEllipse(QPointF(c, c), s * 0.14, s * 0.14);
        QPainterPath teeth;
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * std::numbers::pi / 4;
            // The teeth start at radius 0.3, that of the ring drawn last, so they grow out of it
            // without a gap.
            teeth.moveTo(c + std::cos(a) * s * 0.3, c + std::sin(a) * s * 0.3);
            teeth.lineTo(c + std::cos(a) * s * 0.44, c + std::sin(a) * s * 0.44);
        }
        p.drawPath(teeth);
        p.drawEllipse(QPointF(c, c), s * 0.3, s * 0.3);
        return;
    }
    case Symbol::power:
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 120° and sweeping 300° ends at 60°, which leaves the top 60° open for the
        // stem.
        p.drawArc(QRectF(s * 0.14, s * 0.16, s * 0.72, s * 0.72), 120 * 16, 300 * 16);
        grid.upright(p, c, s * 0.08, s * 0.48);
        return;
    case Symbol::pauseCircle:
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        grid.upright(p, s * 0.41, s * 0.33, s * 0.67);
        grid.upright(p, s * 0.59, s * 0.33, s * 0.67);
        return;
    case Symbol::playCircle: {
        p.drawEllipse(QPointF(c, c), s * 0.42, s * 0.42);
        QPainterPath play;
        // The corners' x values average (0.41 + 0.68 + 0.41) / 3 = 0.5, so the triangle looks
        // centred in the circle although its box is not.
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
        // The colour has to be read before the pen is removed, as the new pen no longer carries
        // it.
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
        // Clear makes the covered pixels transparent whatever the pen's colour. The restore before
        // it matters too: with the disc's brush still set, the path's whole inside would be
        // cleared instead of just its stroke.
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

} // namespace

QIcon symbolIcon(Symbol symbol, const QColor &color, int size)
{
    // The stroke grows with the size the symbol is drawn at, in whole device pixels.
    const qreal strokeShare = std::max(1.2, size / 11.0) / size;
    return drawnIcon(
        [symbol, color, strokeShare](QPainter &painter, const QSizeF &area, qreal ratio) {
            const qreal s = std::min(area.width(), area.height());
            // Whole device pixels, so the grid stays on the device's.
            painter.translate(std::round((area.width() - s) / 2 * ratio) / ratio,
                              std::round((area.height() - s) / 2 * ratio) / ratio);
            // The width is worked out from the area actually painted, so an icon drawn at twice
            // its size gets a stroke about twice as wide.
            const PixelGrid grid = PixelGrid::forPen(s * strokeShare, ratio);
            QPen pen(color, grid.pen);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            drawSymbol(painter, symbol, s, grid);
        },
        {QSize(size, size)});
}

} // namespace ombrel
