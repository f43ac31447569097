/*
 * Draws two fixed grain sets as small circles of one accent colour. paint() takes its
 * size-dependent measures from metrics(), then puts each group of grains through the same steps:
 * clear the thread's shared layer, draw the grains opaque, lay the layer over the canvas at the
 * group's opacity. The disc is one group; the loose ring follows as five. Positions are computed
 * afresh from the stored time, so frames share nothing but the buffer.
 */
#include "MoonDust.h"

#include "MoonGrains.h"
#include "OmbrelTheme.h"
#include "SetupMoon.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ombrel {

namespace {

// One layer buffer per painting thread, reused by every frame of every moon on that thread.
QImage &layerBuffer(QSize size)
{
    thread_local QImage layer;
    // Each side only grows: 100 x 50 followed by 60 x 80 gives 100 x 80. The layer can thus be
    // larger than the request and hold old pixels, so the caller must clear and copy just its own
    // part.
    if (layer.width() < size.width() || layer.height() < size.height())
        layer = QImage(size.expandedTo(layer.size()), QImage::Format_ARGB32_Premultiplied);
    return layer;
}

} // namespace

MoonDust::Metrics MoonDust::metrics(QSizeF size, double fullness)
{
    Metrics m;
    m.radius =
        std::min(size.width(), size.height()) / 2 / SetupMoon::halo * (0.74 + 0.26 * fullness);
    // A radius of 50 gives 3500 grains, and from about 98 up the cap of 6000 holds, which keeps
    // paint()'s index inside the disc set.
    m.discGrains =
        int(std::clamp(std::floor(52 * m.radius + 900), 0.0, double(MoonGrains::kDiscGrains)));
    m.grainScale = std::max(std::sqrt(std::max(0.0, m.radius) / 34), 0.55);
    return m;
}

MoonDust MoonDust::interpolated(const MoonDust &from, const MoonDust &to, double t)
{
    return MoonDust(from.m_fullness + (to.m_fullness - from.m_fullness) * t,
                    from.m_loose + (to.m_loose - from.m_loose) * t,
                    to.m_time);
}

void MoonDust::paint(QPainter &painter, const QRectF &canvas, ColorScheme scheme) const
{
    const double w = canvas.width();
    const double h = canvas.height();
    // Written as negated comparisons so that NaN is turned away too.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(w * ratio)), int(std::ceil(h * ratio)));
    QImage &layer = layerBuffer(pixels);
    if (layer.isNull())
        return;
    const QRect used(QPoint(0, 0), pixels);
    const QColor accent = OmbrelTheme::accent().resolve(scheme);

    const Metrics m = metrics(canvas.size(), m_fullness);
    const double cx = w / 2;
    const double cy = h / 2;
    const bool moving = m_time != 0;

    auto composite = [&](double opacity, const auto &addGrains) {
        {
            QPainter layerPainter(&layer);
            // Source mode overwrites the old pixels; blending transparent over them would leave
            // the previous group's grains in place.
            layerPainter.setCompositionMode(QPainter::CompositionMode_Source);
            layerPainter.fillRect(used, Qt::transparent);
            layerPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            layerPainter.setRenderHint(QPainter::Antialiasing);
            layerPainter.setPen(Qt::NoPen);
            layerPainter.setBrush(accent);
            layerPainter.scale(ratio, ratio);
            addGrains(layerPainter);
        }
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        // The source rectangle is in layer pixels and not rounded up, so the layer lands at its
        // own scale.
        painter.drawImage(canvas, layer, QRectF(0, 0, w * ratio, h * ratio));
        painter.restore();
    };
    auto grain = [](QPainter &p, double x, double y, double diameter) {
        p.drawEllipse(QPointF(x, y), diameter / 2, diameter / 2);
    };

    const std::vector<MoonGrain> &disc = MoonGrains::disc();
    composite(0.78 + 0.16 * m_fullness, [&](QPainter &p) {
        for (int i = 0; i < m.discGrains; ++i) {
            const MoonGrain &g = disc[std::size_t(i)];
            const double wobble = moving ? 0.012 * std::sin(g.phase + 0.6 * m_time) : 0.0;
            const double distance = (g.radius + wobble) * m.radius;
            const double diameter = (0.34 + 0.62 * g.size) * m.grainScale;
            const double theta = g.angle + 0.008 * m_time;
            grain(p, cx + distance * std::cos(theta), cy + distance * std::sin(theta), diameter);
        }
    });

    if (!(m_loose > 0.01))
        return;
    const std::vector<MoonGrain> &drift = MoonGrains::drift();
    // Every fifth grain shares a group, 180 in each, so the ring flickers in five phases with only
    // five layer passes.
    for (int k = 0; k < 5; ++k) {
        const double flicker = moving ? 0.82 + 0.18 * std::sin(1.3 * k + 0.9 * m_time) : 1.0;
        composite(flicker * m_loose * (0.42 + 0.38 * m_fullness), [&](QPainter &p) {
            for (std::size_t i = std::size_t(k); i < drift.size(); i += 5) {
                const MoonGrain &g = drift[i];
                // At fullness 0 the ring spans about 1.15 to 2.28 disc radii; at fullness 1 it
                // closes in to about 1.03 to 1.14.
                const double distance =
                    m.radius * (1.02 + 0.1 * g.radius + 0.98 * g.radius * (1 - m_fullness));
                const double diameter = (0.34 + 0.62 * g.size) * m.grainScale;
                const double theta = g.angle + 0.5 * (1 - m_fullness) + 0.02 * m_time;
                grain(
                    p, cx + distance * std::cos(theta), cy + distance * std::sin(theta), diameter);
            }
        });
    }
}

} // namespace ombrel
