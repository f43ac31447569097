/*
 * Stores a forced appearance as a dynamic property on the object itself, so the choice travels
 * with the object and needs no table beside it. One function writes the property, another reads it
 * back, and a third turns an appearance into a palette column, or into nothing when no side is
 * forced.
 */
#include "AppearanceScheme.h"

#include <QObject>
#include <QVariant>

namespace ombrel {

namespace {
constexpr const char *kAppearanceProperty = "ombrelAppearance";
}

std::optional<ColorScheme> scheme(Appearance appearance)
{
    switch (appearance) {
    case Appearance::light:
        return ColorScheme::light;
    case Appearance::dark:
        return ColorScheme::dark;
    case Appearance::system:
        break;
    }
    return std::nullopt;
}

void applyAppearance(QObject *window, Appearance appearance)
{
    if (!window)
        return;
    // Setting an invalid QVariant removes a dynamic property, so the reader below then finds no
    // value.
    if (appearance == Appearance::system)
        window->setProperty(kAppearanceProperty, QVariant());
    else
        window->setProperty(kAppearanceProperty, static_cast<int>(appearance));
}

Appearance appliedAppearance(const QObject *object)
{
    if (!object)
        return Appearance::system;
    const QVariant value = object->property(kAppearanceProperty);
    if (!value.isValid())
        return Appearance::system;
    switch (value.toInt()) {
    case static_cast<int>(Appearance::light):
        return Appearance::light;
    case static_cast<int>(Appearance::dark):
        return Appearance::dark;
    default:
        return Appearance::system;
    }
}

} // namespace ombrel
