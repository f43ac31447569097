/*
 * Paints the mountain in two cached steps: the picture's alpha is first filled with the rock
 * colour, then stretched to the frame's size in device pixels. Light and dark have separate cache
 * entries, so alternating schemes does not discard either. A mutex guards both entries, and
 * drawing itself happens after it is released.
 */
#include "MountainBackdrop.h"

#include "MountainLandscape.h"
#include "OmbrelTheme.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace ombrel {

namespace {

struct SchemeCache
{
    qint64 picture = 0;
    QImage tinted;
    QImage scaled;
};

struct BackdropCache
{
    std::mutex mutex;
    SchemeCache light;
    SchemeCache dark;
};

BackdropCache &backdropCache()
{
    static BackdropCache *const cache = new BackdropCache;
    return *cache;
}

} // namespace

QImage MountainBackdrop::tint(const QImage &picture, const QColor &color)
{
    if (picture.isNull())
        return {};
    QImage tinted(picture.size(), QImage::Format_ARGB32_Premultiplied);
    if (tinted.isNull())
        return {};
    tinted.fill(color);
    QPainter painter(&tinted);
    // DestinationIn keeps the colour already filled in and multiplies it by the picture's alpha;
    // the picture's own colours play no part.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, picture);
    return tinted;
}

void MountainBackdrop::paint(QPainter &painter, const QRectF &frame, ColorScheme scheme)
{
    // Checked before asking for the picture, so an empty frame does not cause it to be generated.
    if (frame.width() > 0 && frame.height() > 0)
        paint(painter, frame, scheme, MountainLandscape::image());
}

void MountainBackdrop::paint(QPainter &painter,
                             const QRectF &frame,
                             ColorScheme scheme,
                             const QImage &picture)
{
    if (!(frame.width() > 0) || !(frame.height() > 0) || picture.isNull())
        return;

    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(qMax(1, qRound(frame.width() * ratio)),
                       qMax(1, qRound(frame.height() * ratio)));

    QImage scaled;
    {
        BackdropCache &cache = backdropCache();
        const std::lock_guard lock(cache.mutex);
        SchemeCache &entry = scheme == ColorScheme::dark ? cache.dark : cache.light;
        // A new key must drop the scaled copy as well, or one of the right size would still show
        // the old picture. A failed tint stays null under its key and is not retried for that
        // picture.
        if (entry.picture != picture.cacheKey()) {
            entry = SchemeCache{picture.cacheKey(), {}, {}};
            entry.tinted = tint(picture, OmbrelTheme::rock().resolve(scheme));
        }
        if (entry.tinted.isNull())
            return;
        if (entry.scaled.size() != pixels)
            entry.scaled =
                entry.tinted.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // QImage shares its pixels, so this copy is cheap and stays valid if another call replaces
        // the entry.
        scaled = entry.scaled;
    }
    if (!scaled.isNull())
        painter.drawImage(frame, scaled);
}

} // namespace ombrel
