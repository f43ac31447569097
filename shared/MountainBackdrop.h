#pragma once

#include "AppearanceScheme.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace ombrel {

// The mountain picture painted in the theme's rock colour through its alpha, stretched to fill
// a frame exactly. The tinted and scaled copies are cached, so a redraw at the same size and
// scheme costs one image blit. Draws nothing when the picture could not be made.
class MountainBackdrop
{
public:
    MountainBackdrop() = delete;

    // Paints the program's picture (MountainLandscape::image()).
    static void paint(QPainter &painter, const QRectF &frame, ColorScheme scheme);
    // Paints `picture` instead; the cached copies follow the picture that was last painted.
    static void
    paint(QPainter &painter, const QRectF &frame, ColorScheme scheme, const QImage &picture);

    // `picture`'s alpha as coverage of `color`, premultiplied ARGB; null for a null picture.
    [[nodiscard]] static QImage tint(const QImage &picture, const QColor &color);
};

} // namespace ombrel
