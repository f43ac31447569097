/*
 * Looks up the scheme for each drawing through three levels, and signals when the desktop or
 * application level may have changed it. Appearances forced on single objects are read afresh at
 * each lookup and send no signal from here.
 */
#include "SystemColorScheme.h"

namespace ombrel {

AppearanceResolver &AppearanceResolver::current()
{
    return Installed<AppearanceResolver>::get("appearance resolver");
}

void AppearanceResolver::setSystemColorScheme(platform::SystemColorScheme *source)
{
    if (m_source == source)
        return;
    disconnect(m_sourceChanged);
    // Read before the source is replaced, so that swapping in one with the same scheme emits
    // nothing.
    const ColorScheme before = systemScheme();
    m_source = source;
    if (source)
        m_sourceChanged = connect(
            source, &platform::SystemColorScheme::changed, this, &AppearanceResolver::changed);
    if (systemScheme() != before)
        Q_EMIT changed();
}

void AppearanceResolver::setApplicationAppearance(Appearance appearance)
{
    if (m_application == appearance)
        return;
    m_application = appearance;
    Q_EMIT changed();
}

ColorScheme AppearanceResolver::systemScheme() const
{
    return m_source ? m_source->current() : ColorScheme::light;
}

ColorScheme AppearanceResolver::schemeFor(const QObject *drawnIn) const
{
    // Starts at the object itself, so the nearest override wins; a null object goes straight to
    // the application's choice.
    for (const QObject *object = drawnIn; object; object = object->parent())
        if (std::optional<ColorScheme> forced = scheme(appliedAppearance(object)))
            return *forced;
    if (std::optional<ColorScheme> forced = scheme(m_application))
        return *forced;
    return systemScheme();
}

ColorScheme drawingScheme(const QObject *drawnIn)
{
    return AppearanceResolver::current().schemeFor(drawnIn);
}

} // namespace ombrel
