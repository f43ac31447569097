#pragma once

#include "model/Destination.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

namespace ombrel {

// The sidebar's order, which is also the order of keyboard navigation.
[[nodiscard]] const std::array<Destination, 3> &allDestinations();
// "Today", "Reports", "Settings": the row text and the window's navigation title.
[[nodiscard]] QString destinationTitle(Destination destination);
// The page a stored destination stands for: none counts as Today.
[[nodiscard]] Destination selectedDestination(std::optional<Destination> stored);

enum class SidebarMove { up, down };
// One step up or down from `current`, staying on the first and the last row.
[[nodiscard]] Destination movedDestination(Destination current, SidebarMove move);

// What the sidebar's footer shows.
struct FooterState
{
    bool development = false;
    // Outside development: the dot's colour (accent when on, muted when off) and its caption.
    bool trackingEnabled = false;
    QString trackingText;
    bool samplePreview = false; // "Sample data preview" between the tracking line and the note
};
[[nodiscard]] FooterState footerState(bool development, bool preview, bool trackingEnabled);

// The toolbar's one item: the development menu, or the tracking button.
struct ToolbarState
{
    bool developmentMenu = false;
    QString title;
    bool trackingEnabled = false; // which symbol the button shows
    bool enabled = true;
};
[[nodiscard]] ToolbarState toolbarState(bool development, bool preview, bool trackingEnabled);

// Where a window of client rectangle `client`, with the window manager's `frame` around it, goes
// so that all of it lies in `workArea` (the screen less its panels): smaller when it would not
// fit, though never below `minimum`, then moved in. A work area smaller than the minimum keeps
// the window's top left corner, and so its title bar, in it.
[[nodiscard]] QRect windowInWorkArea(const QRect &client,
                                     const QMargins &frame,
                                     const QRect &workArea,
                                     const QSize &minimum);

// The tracking button's title in the toolbar and in the tray panel.
[[nodiscard]] QString trackingButtonTitle(bool trackingEnabled);

} // namespace ombrel
