/*
 * Builds the set of session lengths, looks one up by kind and converts the set to and from JSON.
 * Only the three-argument constructor applies the one-second floor, so duration() may return less
 * for values that were decoded or set directly.
 */
#include "TimerConfiguration.h"

namespace ombrel {

namespace {

double atLeastOneSecond(double seconds)
{
    // NaN compares false, so it lands on the floor too.
    return seconds >= 1.0 ? seconds : 1.0;
}

} // namespace

// Each value is judged on its own: (0.5, 300, NaN) gives 1, 300 and 1.
TimerConfiguration::TimerConfiguration(double focusSeconds,
                                       double shortBreakSeconds,
                                       double longBreakSeconds)
    : focus(atLeastOneSecond(focusSeconds))
    , shortBreak(atLeastOneSecond(shortBreakSeconds))
    , longBreak(atLeastOneSecond(longBreakSeconds))
{}

double TimerConfiguration::duration(SessionKind kind) const
{
    switch (kind) {
    case SessionKind::focus:
        return focus;
    case SessionKind::shortBreak:
        return shortBreak;
    case SessionKind::longBreak:
        return longBreak;
    }
    return focus;
}

Json TimerConfiguration::toJson() const
{
    Json j = Json::object();
    j["focus"] = json::number(focus, "focus");
    j["shortBreak"] = json::number(shortBreak, "shortBreak");
    j["longBreak"] = json::number(longBreak, "longBreak");
    return j;
}

TimerConfiguration TimerConfiguration::fromJson(const Json &j)
{
    json::object(j, "timer");
    TimerConfiguration c;
    // Assigned field by field, since the three-argument constructor would raise stored values
    // below 1 s.
    c.focus = json::requiredDouble(j, "focus");
    c.shortBreak = json::requiredDouble(j, "shortBreak");
    c.longBreak = json::requiredDouble(j, "longBreak");
    return c;
}

} // namespace ombrel
