#include "ActivityCategory.h"

namespace ombrel {

std::string_view rawValue(ActivityCategory category)
{
    switch (category) {
    case ActivityCategory::work:
        return "Work";
    case ActivityCategory::communication:
        return "Communication";
    case ActivityCategory::learning:
        return "Learning";
    case ActivityCategory::entertainment:
        return "Entertainment";
    case ActivityCategory::other:
        return "Other";
    case ActivityCategory::uncategorized:
        return "Uncategorized";
    }
    return "Uncategorized";
}

std::optional<ActivityCategory> activityCategoryFromRaw(std::string_view raw)
{
    for (ActivityCategory category : allActivityCategories())
        if (rawValue(category) == raw)
            return category;
    return std::nullopt;
}

const std::array<ActivityCategory, 6> &allActivityCategories()
{
    static constexpr std::array<ActivityCategory, 6> kAll{ActivityCategory::work,
                                                          ActivityCategory::communication,
                                                          ActivityCategory::learning,
                                                          ActivityCategory::entertainment,
                                                          ActivityCategory::other,
                                                          ActivityCategory::uncategorized};
    return kAll;
}

} // namespace ombrel
