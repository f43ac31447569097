#pragma once

#include <QRect>

#include <vector>

namespace ombrel::platform {

// The screens of the desktop, in the global coordinates of our own windows.
class ScreenList
{
public:
    struct Screen
    {
        QRect geometry;  // the whole screen
        QRect available; // without the panels and docks that reserve space on it
        bool operator==(const Screen &) const = default;
    };

    virtual ~ScreenList() = default;

    // The primary screen first; empty when there is no screen at all.
    [[nodiscard]] virtual std::vector<Screen> screens() const = 0;
};

} // namespace ombrel::platform
