#pragma once

class QRegion;
class QWindow;

namespace ombrel::platform {

// What the window manager is told about our own top-level windows beyond what Qt's window flags
// say. Each call works before the window is shown and after; without a window manager that
// understands them, the calls do nothing.
class OwnWindowHints
{
public:
    virtual ~OwnWindowHints() = default;

    // On every workspace, staying put when workspaces switch, and left out of the taskbar, the
    // pager and window cycling.
    virtual void makeDesktopPanel(QWindow &window) = 0;
    // Whether the window has an entry in the taskbar (and the pager).
    virtual void setShownInTaskbar(QWindow &window, bool shown) = 0;
    // Whether translucent pixels of a window show what is behind it (a compositor runs);
    // otherwise a window with rounded corners needs a mask.
    [[nodiscard]] virtual bool showsTranslucency() const = 0;
    // Cuts the window (shown) to `devicePixels`, a region in its own device pixels, so that
    // its edges follow device pixels at any scale (Qt's masks are in logical pixels, scaled up).
    // False when the window system cannot: the caller uses Qt's mask instead.
    [[nodiscard]] virtual bool setShapeInDevicePixels(QWindow &window,
                                                      const QRegion &devicePixels) = 0;
};

// For a platform without such hints (the offscreen one, or a session we cannot tell).
class NullOwnWindowHints final : public OwnWindowHints
{
public:
    void makeDesktopPanel(QWindow &) override {}
    void setShownInTaskbar(QWindow &, bool) override {}
    [[nodiscard]] bool showsTranslucency() const override { return true; }
    [[nodiscard]] bool setShapeInDevicePixels(QWindow &, const QRegion &) override { return false; }
};

} // namespace ombrel::platform
