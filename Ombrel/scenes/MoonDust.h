#pragma once

#include "AppearanceScheme.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace ombrel {

// The grain moon: the fixed disc of grains, swelling with `fullness`, and the loose ring around
// it shown with strength `loose`; `time` (seconds) turns the grains and makes them shimmer, 0
// gives a still moon. The only colour is the theme's accent.
class MoonDust
{
public:
    MoonDust(double fullness, double loose, double time)
        : m_fullness(fullness)
        , m_loose(loose)
        , m_time(time)
    {}

    [[nodiscard]] double fullness() const { return m_fullness; }
    [[nodiscard]] double loose() const { return m_loose; }
    [[nodiscard]] double time() const { return m_time; }

    struct Metrics
    {
        double radius = 0;     // of the disc, points
        int discGrains = 0;    // how many of the disc's grains are drawn
        double grainScale = 0; // multiplies every grain's diameter
    };
    // The disc's measures on a canvas of `size`.
    [[nodiscard]] static Metrics metrics(QSizeF size, double fullness);

    // The pair (fullness, loose) between `from` and `to` at `t` (0 to 1); time is taken from `to`.
    [[nodiscard]] static MoonDust interpolated(const MoonDust &from, const MoonDust &to, double t);

    // Paints into `canvas`. Each grain set is drawn opaque into a layer that is kept between
    // frames and then laid over at its opacity, which looks like one winding fill of the union
    // of the grains and costs a fraction of filling a path of thousands of circles. An empty or
    // non-finite canvas draws nothing.
    void paint(QPainter &painter, const QRectF &canvas, ColorScheme scheme) const;

private:
    double m_fullness;
    double m_loose;
    double m_time;
};

} // namespace ombrel
