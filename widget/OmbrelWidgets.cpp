/*
 * Fills in the fixed description of the widget that a host reads, naming its kind, texts and
 * sizes.
 */
#include "OmbrelWidgets.h"

namespace ombrel {

WidgetConfiguration OmbrelWidgets::body()
{
    WidgetConfiguration configuration;
    // The length is passed explicitly, so the conversion does not depend on a terminating null.
    configuration.kind = QString::fromUtf8(
        TimerDisplay::kWidgetKind.data(), static_cast<qsizetype>(TimerDisplay::kWidgetKind.size()));
    configuration.displayName = QStringLiteral("Tarvel Focus");
    configuration.description = QStringLiteral("Keep your interval and the mountain in sight.");
    configuration.supportedFamilies = {WidgetFamily::systemSmall, WidgetFamily::systemMedium};
    configuration.contentMarginsDisabled = true;
    return configuration;
}

} // namespace ombrel
