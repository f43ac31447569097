#pragma once

#include <QRectF>

namespace ombrel {

// Where the still moon sits inside a landscape, and how large the dust canvas around it is.
class SetupMoon
{
public:
    SetupMoon() = delete;

    // The dust canvas is this many times the moon rectangle, on the same centre, so that the
    // disc at fullness 1 exactly fills the rectangle.
    static constexpr double halo = 1.7;

    // The moon rectangle in a landscape: a square of 0.25 × its height, centred at
    // (minX + 0.37 × width, minY + 0.21 × height).
    [[nodiscard]] static QRectF frame(const QRectF &landscape);
    // The dust canvas for a moon rectangle: halo × its width and height, on its centre.
    [[nodiscard]] static QRectF canvas(const QRectF &moon);
};

} // namespace ombrel
