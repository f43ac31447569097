#include "FocusAid.h"

namespace ombrel {

std::string_view rawValue(FocusAid aid)
{
    switch (aid) {
    case FocusAid::task:
        return "task";
    case FocusAid::apps:
        return "apps";
    case FocusAid::calm:
        return "calm";
    case FocusAid::timer:
        return "timer";
    case FocusAid::usage:
        return "usage";
    }
    return "task";
}

std::optional<FocusAid> focusAidFromRaw(std::string_view raw)
{
    for (FocusAid aid : allFocusAids())
        if (rawValue(aid) == raw)
            return aid;
    return std::nullopt;
}

const std::array<FocusAid, 5> &allFocusAids()
{
    static constexpr std::array<FocusAid, 5> kAll{
        FocusAid::task, FocusAid::apps, FocusAid::calm, FocusAid::timer, FocusAid::usage};
    return kAll;
}

} // namespace ombrel
