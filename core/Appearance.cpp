#include "Appearance.h"

namespace ombrel {

std::string_view rawValue(Appearance appearance)
{
    switch (appearance) {
    case Appearance::system:
        return "system";
    case Appearance::light:
        return "light";
    case Appearance::dark:
        return "dark";
    }
    return "system";
}

std::optional<Appearance> appearanceFromRaw(std::string_view raw)
{
    for (Appearance appearance : allAppearances())
        if (rawValue(appearance) == raw)
            return appearance;
    return std::nullopt;
}

const std::array<Appearance, 3> &allAppearances()
{
    static constexpr std::array<Appearance, 3> kAll{
        Appearance::system, Appearance::light, Appearance::dark};
    return kAll;
}

} // namespace ombrel
