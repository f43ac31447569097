/*
 * Turns elapsed time and the trail's slope into a stick figure, then draws it. The pose is worked
 * out first, as fourteen strokes and a head in figure units, with no painter involved. Painting
 * resolves each stroke's ink for the scheme and lets the painter's transform carry the units onto
 * the canvas. Both feet and the tip of the staff sample the same terrain curve, so they follow the
 * slope.
 */
#include "Hiker.h"

#include "AscentTrail.h"
#include "OmbrelTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ombrel {

namespace {

// The knee of a leg of two segments of length 23 from `hip` to `foot`, bent forwards (+x).
QPointF knee(QPointF hip, QPointF foot)
{
    // The knee lies off the middle of the hip-foot line, at the height of an isosceles triangle
    // with sides of 23 (529 = 23²). For a foot 40 straight below the hip that is sqrt(529 - 400),
    // about 11.4 forwards. Beyond a distance of 46 the root is clamped to 0 and the knee falls on
    // the line; at distance 0 it stays at the hip.
    const double dx = foot.x() - hip.x();
    const double dy = foot.y() - hip.y();
    const double d = std::hypot(dx, dy);
    const double k = d > 0 ? std::sqrt(std::max(0.0, 529 - d * d / 4)) / d : 0.0;
    return {hip.x() + dx / 2 + k * dy, hip.y() + dy / 2 - k * dx};
}

} // namespace

std::optional<Hiker::Pose> Hiker::pose(double canvasWidth) const
{
    const double tw = m_terrainSize.width();
    const double th = m_terrainSize.height();
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(canvasWidth > 0) || !(tw > 0) || !(th > 0))
        return std::nullopt;
    const double u = canvasWidth / 100;

    double s = 0;
    double c = 0.42;
    double hipY = -47;
    double lean = 2;
    if (m_walking) {
        // Half a turn takes 1.25 s. The hips are lowest with the feet furthest apart (s = 0) and
        // 2.5 units higher as they pass.
        const double theta = m_elapsed * std::numbers::pi / 1.25;
        s = std::sin(theta);
        c = std::cos(theta);
        hipY = -44 - 2.5 * s * s;
        lean = 6;
    }
    const double shoulderY = hipY - 31;
    const QPointF hand(13 + lean - 9 * c, shoulderY + 22 - 4 * s);
    const QPointF elbow(lean - 3 - 7 * c, shoulderY + 17);
    const QPointF hip(-2, hipY);
    const QPointF shoulder(lean, shoulderY);

    // The terrain under figure coordinate d, relative to the feet: the real slope of the trail.
    const double here = AscentTrail::altitudeY(m_x);
    // Goes from figure units to points to a fraction of the terrain, and back for the height. With
    // u = 0.5 and a terrain 1000 wide, d = 10 is 5 points, or 0.005 in x.
    auto ground = [&](double d) {
        return (AscentTrail::altitudeY(m_x + d * u / tw) - here) * th / u;
    };

    // The feet swing in opposition, and the sign of s picks the one lifted, by up to 9. Standing
    // has s = 0, so neither is.
    const QPointF back(-15 * c, ground(-15 * c) - 2 - 9 * std::max(0.0, s));
    const QPointF front(15 * c, ground(15 * c) - 2 - 9 * std::max(0.0, -s));
    const QPointF backKnee = knee(hip, back);
    const QPointF frontKnee = knee(hip, front);
    const QPointF step(6, -1);

    Pose pose{{{
                  {QPointF(hand.x() + 1, hand.y() - 4),
                   QPointF(hand.x() - 4, ground(hand.x() - 4)),
                   Ink::ink,
                   1,
                   2.3},
                  {hip, backKnee, Ink::accent, 0.68, 9},
                  {backKnee, back, Ink::accent, 0.68, 6.2},
                  {back, back + step, Ink::accent, 0.68, 5},
                  {hip, frontKnee, Ink::ink, 1, 9},
                  {frontKnee, front, Ink::ink, 1, 6.2},
                  {front, front + step, Ink::ink, 1, 5},
                  {QPointF(lean - 11, shoulderY + 2), QPointF(-12, hipY - 7), Ink::accent, 1, 14},
                  {QPointF(-2, hipY), shoulder, Ink::ink, 1, 18},
                  {QPointF(-4, hipY), QPointF(lean - 2, shoulderY), Ink::backpack, 1, 12},
                  {QPointF(-1, hipY), QPointF(lean + 1, shoulderY), Ink::accent, 1, 10},
                  {shoulder, elbow, Ink::backpack, 1, 9},
                  {shoulder, elbow, Ink::accent, 1, 6},
                  {elbow, hand, Ink::ink, 1, 5.5},
              }},
              QRectF(lean - 4, shoulderY - 22, 14, 17)};
    return pose;
}

void Hiker::paint(QPainter &painter, const QRectF &canvas, ColorScheme scheme) const
{
    const double cw = canvas.width();
    const std::optional<Pose> figure = pose(cw);
    if (!figure)
        return;

    auto colour = [scheme](Ink ink, double opacity) {
        const AdaptiveColor &role = ink == Ink::ink      ? OmbrelTheme::ink()
                                    : ink == Ink::accent ? OmbrelTheme::accent()
                                                         : OmbrelTheme::backpack();
        QColor c = role.resolve(scheme);
        c.setAlphaF(float(opacity));
        return c;
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Must precede the scaling, because this offset is in canvas points.
    painter.translate(canvas.left() + 0.5 * cw, canvas.top() + 1.1 * cw);
    painter.scale(cw / 100, cw / 100);
    for (const Stroke &stroke : figure->strokes) {
        QPen pen(colour(stroke.ink, stroke.opacity),
                 stroke.width,
                 Qt::SolidLine,
                 Qt::RoundCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(stroke.from, stroke.to);
    }
    QPainterPath head;
    head.setFillRule(Qt::WindingFill);
    head.addEllipse(figure->head);
    painter.fillPath(head, colour(Ink::ink, 1));
    painter.restore();
}

} // namespace ombrel
