/*
 * Converts between an Appearance and its stored text through one compile-time table, which also
 * supplies the list of choices.
 */
#include "Appearance.h"

#include "EnumTable.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<Appearance, 3> kAppearances{{{
    {Appearance::system, "system"},
    {Appearance::light, "light"},
    {Appearance::dark, "dark"},
}}};
static_assert(kAppearances.inDeclaredOrder());

} // namespace

std::string_view rawValue(Appearance value)
{
    return kAppearances.raw(value);
}

std::optional<Appearance> appearanceFromRaw(std::string_view raw)
{
    return kAppearances.parse(raw);
}

const std::array<Appearance, 3> &allAppearances()
{
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<Appearance, 3> kAll = kAppearances.cases();
    return kAll;
}

} // namespace ombrel
