#pragma once

#include "AppearanceScheme.h"
#include "FocusAid.h"

#include <QRectF>
#include <QSizeF>

#include <array>
#include <set>
#include <vector>

class QPainter;

namespace ombrel {

// The marks the setup's choices leave on the mountain: a flag on the summit (write down the
// task), cairns along the trail (timers) and footprints behind the hiker (tracking). Each field
// runs 0 to 1 and is interpolated while the choices change, so the marks grow and shrink.
struct TrailMarks
{
    double flag = 0;
    double cairns = 0;
    double prints = 0;
    double progress = 0; // the hiker's; the footprints end just behind it

    // The marks for a choice of aids with the hiker at `progress`.
    [[nodiscard]] static TrailMarks forAids(const std::set<FocusAid> &aids, double progress);
    // The marks between `from` and `to` at `t` (0 to 1).
    [[nodiscard]] static TrailMarks
    interpolated(const TrailMarks &from, const TrailMarks &to, double t);
    // The scale of the marks in a drawing `height` points high: height / 136, at most 1.5.
    [[nodiscard]] static double scale(double height);
    // The horizontal fractions of the footprints drawn, from the foot of the trail.
    [[nodiscard]] std::vector<double> footprints() const;

    void draw(QPainter &painter, QSizeF size, ColorScheme scheme) const;

    bool operator==(const TrailMarks &) const = default;
};

// The mist that drifts over the middle of the trail while distracting applications are not
// paused: 1500 grains in two layers that part sideways and upwards as it goes.
class TrailMist
{
public:
    TrailMist() = delete;

    struct Particle
    {
        double x; // fraction of the width
        double y; // fraction of the height
        double r; // diameter, points
    };
    // Made once per process from a fixed seed, the same in every run.
    [[nodiscard]] static const std::vector<Particle> &particles();

    // Paints one layer (the even grains when `layer`, the odd ones otherwise) as one path.
    static void drawLayer(QPainter &painter, QSizeF size, bool layer, ColorScheme scheme);
    // Paints both layers at `presence` (0 gone, 1 present): each layer is offset by
    // (1 − presence) of its way out and drawn at opacity `presence`.
    static void draw(QPainter &painter, QSizeF size, double presence, ColorScheme scheme);
};

// Where the setup's hiker stands for `progress` in a landscape of `size`: its frame, d wide and
// 1.2 d high with d = min(42, 0.225 × height), feet on the trail.
[[nodiscard]] QRectF setupWalkerFrame(double progress, QSizeF size);

// One frame of the setup landscape: the mountain, the marks, the hiker (walking while its
// animated `progress` has not reached `destination`) and the mist, in `frame`.
struct SetupLandscapeFrame
{
    double progress = 0;
    double destination = 0;
    TrailMarks marks;
    double mist = 0; // the mist's presence
};
void paintSetupLandscape(QPainter &painter,
                         const QRectF &frame,
                         const SetupLandscapeFrame &state,
                         ColorScheme scheme);

} // namespace ombrel
