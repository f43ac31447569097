/*
 * Checks a profile against the limits on its name and timer lengths, and converts it to and from
 * JSON without applying those limits.
 */
#include "FocusProfile.h"

#include "Text.h"

#include <cmath>

namespace ombrel {

namespace {

bool within(double value, double low, double high)
{
    // Both ends are allowed: 60 passes, 59.9 does not.
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

bool FocusProfile::isValid() const
{
    // Only this copy is trimmed, so a name of nothing but spaces fails while the stored name stays
    // untouched.
    std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty())
        return false;
    if (text::graphemeCount(trimmedName) > 40)
        return false;
    return within(timer.focus, 60, 7200) && within(timer.shortBreak, 60, 3600) &&
           within(timer.longBreak, 60, 7200);
}

Json FocusProfile::toJson() const
{
    Json j = Json::object();
    j["id"] = json::uuid(id);
    j["name"] = name;
    j["timer"] = timer.toJson();
    return j;
}

// Does not call isValid(): an empty name still decodes.
FocusProfile FocusProfile::fromJson(const Json &j)
{
    json::object(j, "profile");
    FocusProfile p;
    p.id = json::requiredUuid(j, "id");
    p.name = json::requiredString(j, "name");
    p.timer = TimerConfiguration::fromJson(json::required(j, "timer"));
    return p;
}

} // namespace ombrel
