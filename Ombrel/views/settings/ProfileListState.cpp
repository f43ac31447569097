/*
 * Holds the texts, limits and conversions for focus profiles as plain functions without shared
 * state. Labels and summaries go through the same minute conversion or take whole minutes, and new
 * profiles are returned to the caller rather than stored.
 */
#include "views/settings/ProfileListState.h"

#include "Text.h"
#include "Uuid.h"
#include "views/DurationText.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace ombrel::ProfileList {

// A count that does not fit an int is held at the nearest limit instead of wrapping in the cast.
// 1530 seconds give 25.
int minutes(double seconds)
{
    const std::int64_t whole = wholeMinutes(seconds);
    if (whole > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (whole < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

double seconds(int minutes)
{
    return static_cast<double>(minutes) * 60.0;
}

QString summary(const TimerConfiguration &timer)
{
    return u"%1m focus · %2m / %3m breaks"_s.arg(minutes(timer.focus))
        .arg(minutes(timer.shortBreak))
        .arg(minutes(timer.longBreak));
}

QString useLabel(const QString &name)
{
    return u"Use "_s + name + u" for next session"_s;
}

QString stepperLabel(const QString &title, int minutes)
{
    return title + u": "_s + QString::number(minutes) + u" minutes"_s;
}

QString deleteTitle(const std::optional<FocusProfile> &profile)
{
    return u"Delete "_s + (profile ? QString::fromStdString(profile->name) : u"profile"_s) + u"?"_s;
}

FocusProfile created(const Preferences &preferences)
{
    // The empty name is left for the user to fill in.
    return FocusProfile{Uuid::random(), std::string(), preferences.timer};
}

FocusProfile duplicated(const FocusProfile &source)
{
    // The 35 kept characters and the 5 of " copy" make 40, exactly kNameLimit; raising one
    // constant means checking the other.
    return FocusProfile{
        Uuid::random(), text::graphemePrefix(source.name, kDuplicateKeeps) + " copy", source.timer};
}

StepperRange focusRange()
{
    return {u"Focus"_s, 1, 120};
}

StepperRange shortBreakRange()
{
    return {u"Short break"_s, 1, 60};
}

StepperRange longBreakRange()
{
    return {u"Long break"_s, 1, 120};
}

} // namespace ombrel::ProfileList
