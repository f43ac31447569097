/*
 * Builds on the theme's colours by handing out references to them, never copies. A category's raw
 * text is parsed and mapped to a fixed colour, while free text is hashed to an index into the
 * palette array.
 */
#include "BrandTheme.h"

#include "ActivityCategory.h"

namespace ombrel::BrandTheme {

using namespace Qt::StringLiterals;

QFont serif(qreal size)
{
    QFont font(u"serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setWeight(QFont::Normal);
    // Qt wants a pixel size above zero, so 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

const std::array<const AdaptiveColor *, 6> &palette()
{
    static const std::array<const AdaptiveColor *, 6> colors = {
        &OmbrelTheme::accent(),
        &OmbrelTheme::focus(),
        &OmbrelTheme::violet(),
        &OmbrelTheme::amber(),
        &OmbrelTheme::pink(),
        &OmbrelTheme::cyan(),
    };
    return colors;
}

const AdaptiveColor &categoryColor(std::string_view rawCategory)
{
    const std::optional<ActivityCategory> category = activityCategoryFromRaw(rawCategory);
    if (!category)
        return OmbrelTheme::muted();
    switch (*category) {
    case ActivityCategory::work:
        return OmbrelTheme::accent();
    case ActivityCategory::communication:
        return OmbrelTheme::amber();
    case ActivityCategory::learning:
        return OmbrelTheme::violet();
    case ActivityCategory::entertainment:
        return OmbrelTheme::pink();
    case ActivityCategory::other:
        return OmbrelTheme::cyan();
    case ActivityCategory::uncategorized:
        break;
    }
    return OmbrelTheme::muted();
}

const AdaptiveColor &stableColor(std::string_view text)
{
    // The remainder keeps the index within the array. Reordering or resizing the palette gives
    // existing texts other colours.
    return *palette()[stableHash(text) % palette().size()];
}

} // namespace ombrel::BrandTheme
