#pragma once

#include "platform/OwnWindowHints.h"

#include <memory>

namespace ombrel::platform {

// The EWMH hints, sent over Qt's own X connection: properties while a window is not mapped yet,
// client messages to the root window once it is, as the window manager expects.
class OwnWindowHintsX11 final : public OwnWindowHints
{
public:
    // None when the application does not run on the xcb platform.
    [[nodiscard]] static std::unique_ptr<OwnWindowHintsX11> create();

    void makeDesktopPanel(QWindow &window) override;
    void setShownInTaskbar(QWindow &window, bool shown) override;
    [[nodiscard]] bool showsTranslucency() const override;
    [[nodiscard]] bool setShapeInDevicePixels(QWindow &window,
                                              const QRegion &devicePixels) override;

private:
    explicit OwnWindowHintsX11(void *connection);
    void *m_connection; // xcb_connection_t, owned by Qt
};

// The hints for the platform the application runs on: the X11 ones, or none.
[[nodiscard]] std::unique_ptr<OwnWindowHints> makeOwnWindowHints();

} // namespace ombrel::platform
