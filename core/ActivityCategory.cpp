#include "ActivityCategory.h"

#include "EnumTable.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<ActivityCategory, 6> kCategories{{{
    {ActivityCategory::work, "Work"},
    {ActivityCategory::communication, "Communication"},
    {ActivityCategory::learning, "Learning"},
    {ActivityCategory::entertainment, "Entertainment"},
    {ActivityCategory::other, "Other"},
    {ActivityCategory::uncategorized, "Uncategorized"},
}}};
static_assert(kCategories.inDeclaredOrder());

} // namespace

std::string_view rawValue(ActivityCategory value)
{
    return kCategories.raw(value);
}

std::optional<ActivityCategory> activityCategoryFromRaw(std::string_view raw)
{
    return kCategories.parse(raw);
}

const std::array<ActivityCategory, 6> &allActivityCategories()
{
    static constexpr std::array<ActivityCategory, 6> kAll = kCategories.cases();
    return kAll;
}

} // namespace ombrel
