#include "platform/linux/WindowShapeXcb.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace ombrel::platform {

namespace {

bool hasShapeExtension(xcb_connection_t *c)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_shape_id);
    return extension != nullptr && extension->present;
}

} // namespace

bool setShapeInDevicePixels(QWindow &window, const QRegion &devicePixels)
{
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return false;
    xcb_connection_t *c = x11->connection();
    if (!hasShapeExtension(c))
        return false;
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(std::size_t(devicePixels.rectCount()));
    for (const QRect &r : devicePixels) {
        rectangles.push_back({static_cast<std::int16_t>(r.x()),
                              static_cast<std::int16_t>(r.y()),
                              static_cast<std::uint16_t>(r.width()),
                              static_cast<std::uint16_t>(r.height())});
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_void_cookie_t cookie = xcb_shape_rectangles_checked(c,
                                                                  XCB_SHAPE_SO_SET,
                                                                  XCB_SHAPE_SK_BOUNDING,
                                                                  XCB_CLIP_ORDERING_YX_BANDED,
                                                                  id,
                                                                  0,
                                                                  0,
                                                                  std::uint32_t(rectangles.size()),
                                                                  rectangles.data());
    if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
        std::free(error);
        return false;
    }
    return true;
}

} // namespace ombrel::platform
