/*
 * Converts step numbers to steps and works out which setup steps a choice of aids leads to. The
 * route is a filter over the full declared list, so it keeps that order.
 */
#include "SetupStep.h"

namespace ombrel {

std::optional<SetupStep> setupStepFromRaw(int raw)
{
    // Relies on the raw values running from 0 to 6 without gaps and on review being the last: a
    // step numbered after it would be refused here.
    if (raw < 0 || raw > rawValue(SetupStep::review))
        return std::nullopt;
    return static_cast<SetupStep>(raw);
}

const std::array<SetupStep, 7> &allSetupSteps()
{
    static constexpr std::array<SetupStep, 7> kAll{SetupStep::welcome,
                                                   SetupStep::aids,
                                                   SetupStep::apps,
                                                   SetupStep::session,
                                                   SetupStep::day,
                                                   SetupStep::privacy,
                                                   SetupStep::review};
    return kAll;
}

std::vector<SetupStep> setupRoute(const std::set<FocusAid> &aids)
{
    std::vector<SetupStep> route;
    for (SetupStep step : allSetupSteps()) {
        bool kept = true;
        switch (step) {
        case SetupStep::apps:
            kept = aids.contains(FocusAid::apps);
            break;
        case SetupStep::session:
            // No aids at all gives welcome, aids, session, day, review; usage alone gives welcome,
            // aids, day, privacy, review.
            kept = aids.empty() || aids.contains(FocusAid::timer);
            break;
        case SetupStep::privacy:
            kept = aids.contains(FocusAid::usage);
            break;
        case SetupStep::welcome:
        case SetupStep::aids:
        case SetupStep::day:
        case SetupStep::review:
            break;
        }
        if (kept)
            route.push_back(step);
    }
    return route;
}

} // namespace ombrel
