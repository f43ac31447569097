#pragma once

#include <QString>

// The session-bus signal by which the application tells the widget host to read the shared timer
// state again: org.ombrel.WidgetCenter.ReloadTimelines(string kind), sent from
// /org/ombrel/WidgetCenter. The host listens for it and also watches the shared container, which
// is all it has when there is no bus.
namespace ombrel::widgetcenter {

[[nodiscard]] inline QString path()
{
    return QStringLiteral("/org/ombrel/WidgetCenter");
}
[[nodiscard]] inline QString interfaceName()
{
    return QStringLiteral("org.ombrel.WidgetCenter");
}
[[nodiscard]] inline QString reloadTimelinesSignal()
{
    return QStringLiteral("ReloadTimelines");
}

} // namespace ombrel::widgetcenter
