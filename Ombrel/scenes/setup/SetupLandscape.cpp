/*
 * Paints the setup's mountain scene from the values it is handed, keeping nothing between calls
 * but the table of mist grains. paintSetupLandscape() lays down the backdrop, moves the origin to
 * the frame's corner, then adds the marks, the hiker and the mist in that order, so the mist veils
 * the rest. Positions are fractions of the width and height, turned into points only while
 * drawing. The heights of marks and grains start from AscentTrail, which keeps them in place on
 * the trail at any size.
 */
#include "scenes/setup/SetupLandscape.h"

#include "AscentTrail.h"
#include "Hiker.h"
#include "MountainBackdrop.h"
#include "OmbrelTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ombrel {

namespace {

double altitude(double x)
{
    return AscentTrail::altitudeY(x);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The opacity replaces the resolved colour's own alpha. It is clamped because a field such as
// `flag` is passed in as it stands.
QColor withOpacity(const AdaptiveColor &color, ColorScheme scheme, double opacity)
{
    QColor c = color.resolve(scheme);
    c.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

} // namespace

// The initialisers follow the field order: flag, cairns, prints, progress. The apps and calm aids
// leave no mark here.
TrailMarks TrailMarks::forAids(const std::set<FocusAid> &aids, double progress)
{
    return {aids.contains(FocusAid::task) ? 1.0 : 0.0,
            aids.contains(FocusAid::timer) ? 1.0 : 0.0,
            aids.contains(FocusAid::usage) ? 1.0 : 0.0,
            progress};
}

// t is not clamped, so a value outside 0 to 1 goes past the end points.
TrailMarks TrailMarks::interpolated(const TrailMarks &from, const TrailMarks &to, double t)
{
    return {lerp(from.flag, to.flag, t),
            lerp(from.cairns, to.cairns, t),
            lerp(from.prints, to.prints, t),
            lerp(from.progress, to.progress, t)};
}

double TrailMarks::scale(double height)
{
    return std::min(height / 136.0, 1.5);
}

std::vector<double> TrailMarks::footprints() const
{
    std::vector<double> xs;
    if (!(prints > 0.01))
        return xs;
    const double end = AscentTrail::xForProgress(progress) - 0.02;
    if (end <= 0.055)
        return xs;
    // Counting from the foot of the trail keeps earlier prints in place as the hiker moves on.
    // With the hiker at x = 0.12, `end` is 0.10 and the prints fall at 0.055, 0.076 and 0.097.
    for (int k = 0;; ++k) {
        const double x = 0.055 + 0.021 * k;
        // Written as a negation so that a NaN `end` stops the loop instead of running it forever.
        if (!(x < end))
            break;
        xs.push_back(x);
    }
    return xs;
}

void TrailMarks::draw(QPainter &painter, QSizeF size, ColorScheme scheme) const
{
    const double W = size.width();
    const double H = size.height();
    if (!(W > 0) || !(H > 0))
        return;
    const double s = scale(H);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (flag > 0.01) {
        const double fx = (AscentTrail::summit + 0.022) * W;
        const double fy = altitude(AscentTrail::summit + 0.022) * H;
        // The pole's height and the pennant's width grow with `flag`: at s = 1 and flag = 0.5 the
        // pole is 12.5 high and the pennant reaches 7.5 to the right.
        const double top = fy - 25 * s * flag;
        QPen pole(OmbrelTheme::ink().resolve(scheme),
                  1.4 * s,
                  Qt::SolidLine,
                  Qt::RoundCap,
                  Qt::MiterJoin);
        pole.setMiterLimit(10);
        painter.setPen(pole);
        painter.drawLine(QPointF(fx, fy), QPointF(fx, top));
        QPainterPath pennant;
        pennant.moveTo(fx, top);
        pennant.quadTo(QPointF(fx + 8 * s * flag, top - s),
                       QPointF(fx + 15 * s * flag, top + 5 * s));
        pennant.lineTo(fx, top + 10 * s * flag);
        pennant.closeSubpath();
        pennant.setFillRule(Qt::WindingFill);
        painter.setPen(Qt::NoPen);
        painter.fillPath(pennant, withOpacity(OmbrelTheme::accent(), scheme, flag));
    }

    painter.setPen(Qt::NoPen);
    const std::vector<double> steps = footprints();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const double x = steps[k];
        // Prints fade in from the foot of the trail upwards: at prints = 0.2 the one at x = 0.055
        // has alpha 0.345, while those beyond 0.4 are still invisible.
        const double alpha = std::clamp(2 * prints - x, 0.0, 1.0);
        // Both differences are in points, so the angle fits the trail as drawn, whatever the
        // proportions of `size`.
        const double slope = (altitude(x + 0.01) * H - altitude(x - 0.01) * H) / (0.02 * W);
        const double offset = (k % 2 == 0 ? 3.2 : 6.4) * s;
        painter.save();
        painter.translate(x * W, altitude(x) * H + offset);
        painter.rotate(std::atan(slope) * 180.0 / 3.14159265358979323846);
        painter.setBrush(withOpacity(OmbrelTheme::accent(), scheme, alpha));
        painter.drawEllipse(QRectF(-2.5 * s, -1.1 * s, 5 * s, 2.2 * s));
        painter.restore();
    }

    // The cairns grow one after another, 0.3 apart. The factor 1.9 is 1 + 3 × 0.3, which lets the
    // fourth reach full size just as `cairns` reaches 1; at 0.5 the four stand at 0.95, 0.65, 0.35
    // and 0.05.
    const double c = 1.9 * cairns;
    for (int i = 0; i < 4; ++i) {
        const double t = c - 0.3 * i;
        if (t < 0)
            continue;
        double a = 1;
        if (t < 1) {
            if (t <= 0.01)
                continue;
            a = t;
        }
        const double x = 0.4 + 0.105 * i;
        const double cx = x * W;
        const double y0 = altitude(x) * H;
        painter.setBrush(withOpacity(OmbrelTheme::ink(), scheme, 0.92 * a));
        painter.drawEllipse(QRectF(cx - 4.5 * s * a, y0 - 4.6 * s * a, 9 * s * a, 4.6 * s * a));
        // The next stone starts at 94% of the height of the one below, so the two overlap slightly
        // and no gap shows.
        const double y1 = y0 - 0.94 * 4.6 * s * a;
        painter.drawEllipse(QRectF(cx - 3.3 * s * a, y1 - 3.8 * s * a, 6.6 * s * a, 3.8 * s * a));
        const double y2 = y1 - 0.94 * 3.8 * s * a;
        painter.drawEllipse(QRectF(cx - 2.1 * s * a, y2 - 3 * s * a, 4.2 * s * a, 3 * s * a));
    }
    painter.restore();
}

const std::vector<TrailMist::Particle> &TrailMist::particles()
{
    static const std::vector<Particle> kParticles = [] {
        std::uint64_t state = 4021;
        const auto next = [&state] {
            // Unsigned overflow wraps, which the generator relies on. The top 24 bits divided by
            // 2^24 give a value from 0 up to but not including 1.
            state = state * 6364136223846793005ULL + 1;
            return static_cast<double>(state >> 40) * (1.0 / 16777216.0);
        };
        std::vector<Particle> particles;
        particles.reserve(1500);
        for (int i = 0; i < 1500; ++i) {
            const double u1 = next();
            const double u2 = next();
            const double u3 = next();
            const double u4 = next();
            const double u5 = next();
            const double x = 0.36 + 0.5 * u1;
            const double y = altitude(x) - 0.045 + 0.035 * std::sin(31 * x) +
                             0.02 * std::sin(57 * x) + 0.2 * (u2 + u3 + u4 - 1.5);
            particles.push_back({x, y, 0.6 + u5});
        }
        return particles;
    }();
    return kParticles;
}

void TrailMist::drawLayer(QPainter &painter, QSizeF size, bool layer, ColorScheme scheme)
{
    QPainterPath path;
    // Winding fill merges overlapping grains into one shape, so the translucent colour is laid on
    // once; an odd-even fill would cut holes where two overlap.
    path.setFillRule(Qt::WindingFill);
    const std::vector<Particle> &all = particles();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if ((i % 2 == 0) != layer)
            continue;
        const Particle &p = all[i];
        path.addEllipse(QRectF(p.x * size.width(), p.y * size.height(), p.r, p.r));
    }
    painter.fillPath(path, withOpacity(OmbrelTheme::ink(), scheme, 0.62));
}

void TrailMist::draw(QPainter &painter, QSizeF size, double presence, ColorScheme scheme)
{
    presence = std::clamp(presence, 0.0, 1.0);
    if (presence <= 0)
        return;
    for (bool layer : {false, true}) {
        const double away = 1 - presence;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate((layer ? 0.16 : -0.16) * size.width() * away,
                          -0.05 * size.height() * away);
        // Multiplying keeps any opacity the caller has already set on the painter.
        painter.setOpacity(painter.opacity() * presence);
        drawLayer(painter, size, layer, scheme);
        painter.restore();
    }
}

QRectF setupWalkerFrame(double progress, QSizeF size)
{
    const double d = std::min(42.0, 0.225 * size.height());
    return AscentTrail::figureFrame(AscentTrail::xForProgress(progress), size, d);
}

void paintSetupLandscape(QPainter &painter,
                         const QRectF &frame,
                         const SetupLandscapeFrame &state,
                         ColorScheme scheme)
{
    if (!(frame.width() > 0) || !(frame.height() > 0))
        return;
    const QSizeF size = frame.size();
    MountainBackdrop::paint(painter, frame, scheme);
    painter.save();
    painter.translate(frame.topLeft());
    state.marks.draw(painter, size, scheme);
    // The small tolerance lets the hiker stand still once the animation is as good as finished.
    // The footprints follow `marks.progress`, not this one, so the two must agree for the prints
    // to end behind the hiker.
    const bool walking = std::abs(state.progress - state.destination) > 0.002;
    const Hiker hiker(
        12.5 * state.progress, walking, AscentTrail::xForProgress(state.progress), size);
    hiker.paint(painter, setupWalkerFrame(state.progress, size), scheme);
    TrailMist::draw(painter, size, state.mist, scheme);
    painter.restore();
}

} // namespace ombrel
