#pragma once

class QRegion;
class QWindow;

namespace ombrel::platform {

// Cuts `window` to `devicePixels`, a region in the window's own device pixels, through the X
// shape extension on Qt's connection, so that its edges follow device pixels at any scale
// (Qt's own masks are in logical pixels and scaled up). False when the window is not an X
// window or the server has no shape extension: the caller uses Qt's mask instead.
[[nodiscard]] bool setShapeInDevicePixels(QWindow &window, const QRegion &devicePixels);

} // namespace ombrel::platform
