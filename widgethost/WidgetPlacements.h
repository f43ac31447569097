#pragma once

#include "TimerWidgetView.h"

#include <QPoint>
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
};

[[nodiscard]] QString familyName(WidgetFamily family);
[[nodiscard]] std::optional<WidgetFamily> familyFromName(const QString &name);

} // namespace ombrel
