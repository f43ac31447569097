#pragma once

#include "AppearanceScheme.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

class QPainter;

namespace ombrel {

// The walking figure of the climb. Its pose is computed in figure units: the origin at the
// feet, y downwards, a standing figure's head at y = -100; the canvas maps 100 units to its
// width and puts the feet 1.1 widths below its top.
class Hiker
{
public:
    // `elapsed` (seconds) drives the stride, one every 2.5 s; `x` is the figure's horizontal
    // fraction of the terrain it stands on, a drawing of `terrainSize` points.
    Hiker(double elapsed, bool walking, double x, QSizeF terrainSize)
        : m_elapsed(elapsed)
        , m_walking(walking)
        , m_x(x)
        , m_terrainSize(terrainSize)
    {}

    enum class Ink { ink, accent, backpack };

    struct Stroke
    {
        QPointF from;
        QPointF to;
        Ink ink;
        double opacity;
        double width;
    };

    struct Pose
    {
        // Painted in this order, later ones on top, then the head.
        std::array<Stroke, 14> strokes;
        QRectF head;
    };

    // The pose on a canvas `canvasWidth` points wide; none when the canvas or the terrain has
    // no size (the figure cannot be placed then).
    [[nodiscard]] std::optional<Pose> pose(double canvasWidth) const;

    // Paints the figure into `canvas` (its height is 1.2 × its width by the placing rule).
    void paint(QPainter &painter, const QRectF &canvas, ColorScheme scheme) const;

private:
    double m_elapsed;
    bool m_walking;
    double m_x;
    QSizeF m_terrainSize;
};

} // namespace ombrel
