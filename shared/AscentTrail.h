#pragma once

#include <QRectF>
#include <QSizeF>

namespace ombrel {

// The trail of the climb, in fractions of a scene: x grows to the right, y downwards, and the
// terrain line at horizontal fraction x lies at vertical fraction altitudeY(x).
class AscentTrail
{
public:
    AscentTrail() = delete;

    // Where the trail begins (progress 0) and the summit (progress 1).
    static constexpr double start = 0.16;
    static constexpr double summit = 0.82;

    // The terrain line's vertical fraction at horizontal fraction x; smaller is higher.
    [[nodiscard]] static double altitudeY(double x);
    // The horizontal fraction reached at progress p (0 to 1).
    [[nodiscard]] static double xForProgress(double progress);
    // The frame of a figure of size g standing on the terrain at fraction x of a scene: g wide,
    // 1.2 g high, its feet on the terrain line when drawn as the hiker draws.
    [[nodiscard]] static QRectF figureFrame(double x, QSizeF scene, double g);
};

} // namespace ombrel
