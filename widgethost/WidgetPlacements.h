#pragma once

#include "TimerWidgetView.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace ombrel {

// One widget on the desktop: its family and, once it has been shown, where it stands.
struct WidgetPlacement
{
    WidgetFamily family = WidgetFamily::systemSmall;
    std::optional<QPoint> position;

    bool operator==(const WidgetPlacement &) const = default;
};

// The host's own record of the widgets it places, kept in
// $XDG_CONFIG_HOME/ombrel/widgets.json. The widget itself writes nothing.
class WidgetPlacements
{
public:
    // The record's file; none when there is no configuration folder.
    [[nodiscard]] static std::optional<std::filesystem::path> defaultFile();

    // The placements in `file`; empty when it is missing or not a record of ours.
    [[nodiscard]] static std::vector<WidgetPlacement> load(const std::filesystem::path &file);
    // Writes them atomically; false when that failed.
    static bool save(const std::filesystem::path &file,
                     const std::vector<WidgetPlacement> &placements);

    // The widgets to show: one per family chosen on the command line, where each family last
    // stood; without a choice, the record as it is, or a small one when it is empty.
    [[nodiscard]] static std::vector<WidgetPlacement>
    chosen(const std::vector<WidgetPlacement> &stored, const std::vector<WidgetFamily> &families);

    // Where a card of `size` first goes in `workArea`: the first place, row by row from the top
    // left, `margin` in from the edges and `margin` apart from every rectangle in `taken` (our
    // other cards: the desktop timer, the cards placed before). The top left corner when the
    // area has no free place.
    [[nodiscard]] static QPoint firstPlace(const QSize &size,
                                           const QRect &workArea,
                                           const std::vector<QRect> &taken,
                                           int margin);

    // Where the application's desktop timer stands or will first stand, for the cards to keep
    // clear of: its default place at the top left of `workArea` and the place the user moved it
    // to, read from the application's settings folder `configHome`, both at the timer's larger
    // size (the host does not read which size is chosen).
    [[nodiscard]] static std::vector<QRect>
    desktopTimerFrames(const std::optional<std::filesystem::path> &configHome,
                       const QRect &workArea);
};

[[nodiscard]] QString familyName(WidgetFamily family);
[[nodiscard]] std::optional<WidgetFamily> familyFromName(const QString &name);

} // namespace ombrel
