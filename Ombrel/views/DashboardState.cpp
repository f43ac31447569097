/*
 * Works out what the dashboard shows as plain values, without touching a widget or the model, so
 * that the view only has to apply the results. Destinations go through one shared list, whose
 * order sets both the sidebar rows and the steps of a move. Footer and toolbar take the same three
 * flags, and development takes precedence over preview in both. Window placement is arithmetic on
 * client rectangles, with the frame taken off the work area first.
 */
#include "views/DashboardState.h"

#include <algorithm>

namespace ombrel {

const std::array<Destination, 3> &allDestinations()
{
    static const std::array<Destination, 3> all{
        Destination::today, Destination::reports, Destination::settings};
    return all;
}

QString destinationTitle(Destination destination)
{
    switch (destination) {
    case Destination::today:
        return QStringLiteral("Today");
    case Destination::reports:
        return QStringLiteral("Reports");
    case Destination::settings:
        return QStringLiteral("Settings");
    }
    return QStringLiteral("Today");
}

Destination selectedDestination(std::optional<Destination> stored)
{
    return stored.value_or(Destination::today);
}

Destination movedDestination(Destination current, SidebarMove move)
{
    const auto &all = allDestinations();
    const auto found = std::find(all.begin(), all.end(), current);
    // A value missing from the list counts as the first row. Clamping holds a step at the ends: up
    // from index 0 gives -1, which becomes 0 again.
    const int index = found == all.end() ? 0 : static_cast<int>(found - all.begin());
    const int next =
        std::clamp(index + (move == SidebarMove::up ? -1 : 1), 0, static_cast<int>(all.size()) - 1);
    return all[static_cast<std::size_t>(next)];
}

FooterState footerState(bool development, bool preview, bool trackingEnabled)
{
    FooterState state;
    state.development = development;
    state.trackingEnabled = trackingEnabled;
    state.trackingText =
        trackingEnabled ? QStringLiteral("Tracking enabled") : QStringLiteral("Tracking paused");
    state.samplePreview = !development && preview;
    return state;
}

ToolbarState toolbarState(bool development, bool preview, bool trackingEnabled)
{
    ToolbarState state;
    state.developmentMenu = development;
    state.trackingEnabled = trackingEnabled;
    state.title = development ? QStringLiteral("Dev") : trackingButtonTitle(trackingEnabled);
    state.enabled = development || !preview;
    return state;
}

QRect windowInWorkArea(const QRect &client,
                       const QMargins &frame,
                       const QRect &workArea,
                       const QSize &minimum)
{
    if (workArea.isEmpty())
        return client;
    // The room the client may take inside the frame.
    const QRect room = workArea.marginsRemoved(frame);
    // The minimum is applied last and so wins over the room: a width of 1080 in a room of 800 with
    // a minimum of 850 becomes 850.
    QSize size = client.size().boundedTo(room.size()).expandedTo(minimum);
    QRect placed(client.topLeft(), size);
    // Pushed left and up only as far as the left and top edges allow.
    if (placed.right() > room.right())
        placed.moveRight(room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    // Left and top come last because they must win when the window is larger than the room: 850
    // wide in a room from 0 to 799 is pushed to -50 by its right edge, then back to 0.
    if (placed.left() < room.left())
        placed.moveLeft(room.left());
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    return placed;
}

QString trackingButtonTitle(bool trackingEnabled)
{
    return trackingEnabled ? QStringLiteral("Pause tracking") : QStringLiteral("Resume tracking");
}

} // namespace ombrel
