/*
 * Maps the timer sizes to their stored texts and back, with one switch serving both directions.
 */
#include "store/DesktopWidgetSize.h"

namespace ombrel {

std::string_view rawValue(DesktopWidgetSize size)
{
    switch (size) {
    case DesktopWidgetSize::off:
        return "off";
    case DesktopWidgetSize::small:
        return "small";
    case DesktopWidgetSize::medium:
        return "medium";
    }
    // Reached only by a value that is none of the enumerators.
    return "off";
}

std::optional<DesktopWidgetSize> desktopWidgetSizeFromRaw(std::string_view raw)
{
    // The match is case-sensitive: "Small" gives none.
    for (DesktopWidgetSize size : allDesktopWidgetSizes())
        if (rawValue(size) == raw)
            return size;
    return std::nullopt;
}

const std::array<DesktopWidgetSize, 3> &allDesktopWidgetSizes()
{
    static constexpr std::array<DesktopWidgetSize, 3> kAll{
        DesktopWidgetSize::off, DesktopWidgetSize::small, DesktopWidgetSize::medium};
    return kAll;
}

} // namespace ombrel
