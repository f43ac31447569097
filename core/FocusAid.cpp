/*
 * Converts focus aids to raw texts and back and lists them, all from one table, so the three
 * functions cannot disagree.
 */
#include "FocusAid.h"

#include "EnumTable.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<FocusAid, 5> kFocusAids{{{
    {FocusAid::task, "task"},
    {FocusAid::apps, "apps"},
    {FocusAid::calm, "calm"},
    {FocusAid::timer, "timer"},
    {FocusAid::usage, "usage"},
}}};
// raw() indexes by the enum's number, so a reordered or missing entry must stop the build.
static_assert(kFocusAids.inDeclaredOrder());

} // namespace

std::string_view rawValue(FocusAid value)
{
    return kFocusAids.raw(value);
}

std::optional<FocusAid> focusAidFromRaw(std::string_view raw)
{
    return kFocusAids.parse(raw);
}

const std::array<FocusAid, 5> &allFocusAids()
{
    static constexpr std::array<FocusAid, 5> kAll = kFocusAids.cases();
    return kAll;
}

} // namespace ombrel
