#pragma once

#include "TimerWidgetView.h"

#include <QString>

#include <vector>

namespace ombrel {

// How the widget presents itself to a host: fixed, with nothing for the user to set.
struct WidgetConfiguration
{
    QString kind;
    QString displayName;
    QString description;
    std::vector<WidgetFamily> supportedFamilies;
    bool contentMarginsDisabled = false;
};

// The widget program's own type: its configuration, built from the timer provider and view.
struct OmbrelWidgets
{
    [[nodiscard]] static WidgetConfiguration body();
    // The widget's landscape bitmap, smaller than the application's.
    static constexpr QSize kLandscapeSize{560, 280};
};

} // namespace ombrel
