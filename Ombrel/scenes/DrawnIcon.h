#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

class QPainter;

namespace ombrel {

// Paints an icon's art to fill `size` logical pixels, for a device of `devicePixelRatio` device
// pixels per logical one. The painter is antialiased and its device is transparent.
using IconArt = std::function<void(QPainter &painter, const QSizeF &size, qreal devicePixelRatio)>;

// An icon whose every pixmap is drawn for the size and device pixel ratio it is asked for, so
// strokes stay as sharp at 1.25, 1.5 or 3 as at 1; no pixmap is ever scaled from another.
// `sizes` are the logical sizes it lists as its own, which tray hosts that take pixmaps choose
// from. A disabled icon is drawn at lower opacity.
[[nodiscard]] QIcon drawnIcon(IconArt art, QList<QSize> sizes);

} // namespace ombrel
