/*
 * Gives the trail's shape as three joined curves of x, and places figures on it.
 */
#include "AscentTrail.h"

#include <cmath>
#include <numbers>

namespace ombrel {

double AscentTrail::altitudeY(double x)
{
    const double p = (x - start) / (summit - start);
    // Left of the start the ground keeps sinking gently; at p = 0 both formulas give 0.775.
    if (p < 0)
        return 0.775 - 0.12 * p;
    if (p > 1) {
        // Meets the climb at p = 1, where its sines vanish and 0.775 - 0.53 = 0.245.
        const double q = p - 1;
        return 0.245 + 1.15 * (0.008 * std::sin(48 * q) + q * q / (0.055 + q));
    }
    // Also taken by a NaN, which fails both comparisons above.
    return 0.775 - 0.53 * p + 0.022 * std::sin(4 * std::numbers::pi * p) +
           0.006 * std::sin(10 * std::numbers::pi * p);
}

double AscentTrail::xForProgress(double progress)
{
    return start + (summit - start) * progress;
}

QRectF AscentTrail::figureFrame(double x, QSizeF scene, double g)
{
    // The frame runs from 1.1 g above the terrain line to 0.1 g below it.
    const QPointF centre(x * scene.width(), altitudeY(x) * scene.height() - 0.5 * g);
    return QRectF(centre.x() - 0.5 * g, centre.y() - 0.6 * g, g, 1.2 * g);
}

} // namespace ombrel
