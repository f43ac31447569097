/*
 * Holds the settings window's logic that needs no widgets: pane names and their lookup, stepper
 * limits and labels, the day range for history, and which controls are usable. The functions work
 * from their arguments and fixed data alone and change no state, so views can call them on every
 * redraw.
 */
#include "views/settings/SettingsState.h"

#include "MetricsAggregator.h"
#include "views/DurationText.h"

#include <algorithm>

// OMBREL_VERSION, OMBREL_LICENSE and OMBREL_MINIMUM_SYSTEM come from the build.

namespace ombrel {

using namespace Qt::StringLiterals;

// These strings serve as lookup keys for settingsPaneFromRaw, so changing one means that text kept
// under the old name no longer finds its pane.
QString rawValue(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::focus:
        return u"Focus"_s;
    case SettingsPane::appearance:
        return u"Appearance"_s;
    case SettingsPane::tracking:
        return u"Tracking"_s;
    case SettingsPane::apps:
        return u"Apps & sites"_s;
    case SettingsPane::data:
        return u"Data"_s;
    }
    return {};
}

// The match is exact, including case: "Focus" finds a pane, "focus" gives nothing.
std::optional<SettingsPane> settingsPaneFromRaw(const QString &raw)
{
    for (SettingsPane pane : allSettingsPanes())
        if (rawValue(pane) == raw)
            return pane;
    return std::nullopt;
}

// A pane missing from this list cannot be found by name, so a new pane needs an entry here as well
// as in rawValue.
const std::array<SettingsPane, 5> &allSettingsPanes()
{
    static constexpr std::array<SettingsPane, 5> panes{SettingsPane::focus,
                                                       SettingsPane::appearance,
                                                       SettingsPane::tracking,
                                                       SettingsPane::apps,
                                                       SettingsPane::data};
    return panes;
}

namespace SettingsState {

std::int64_t minutesShown(double seconds)
{
    return wholeMinutes(seconds);
}

// Nothing at or above the maximum. The clamp pulls in a value from outside the range: with limits
// 1 and 60, 59 gives 60 and -5 gives 1.
std::optional<std::int64_t> StepRange::up(std::int64_t value) const
{
    if (value >= maximum)
        return std::nullopt;
    return std::clamp(value + 1, minimum, maximum);
}

// Mirrors up at the lower limit: with limits 1 and 60, 1 gives nothing and 90 gives 60 rather than
// 89.
std::optional<std::int64_t> StepRange::down(std::int64_t value) const
{
    if (value <= minimum)
        return std::nullopt;
    return std::clamp(value - 1, minimum, maximum);
}

QString timerStepperLabel(const QString &name, std::int64_t minutes)
{
    return name + u": "_s + QString::number(minutes) + u" min"_s;
}

QString idleStepperLabel(std::int64_t minutes)
{
    return u"Idle after "_s + QString::number(minutes) + u" minutes"_s;
}

// Runs from the start of the first day to the end of the last, so both days count in full. If
// through is before from, the later date is from itself and the range is that one day: the 5th
// through the 2nd gives only the 5th. Nothing is returned when the calendar cannot resolve a day.
std::optional<DateInterval> selectedDays(Date from, Date through, const Calendar &calendar)
{
    const std::optional<Date> start = calendar.startOfDay(from);
    const Date later = std::max(from, through);
    const std::optional<DateInterval> lastDay = MetricsAggregator::day(later, calendar);
    if (!start || !lastDay)
        return std::nullopt;
    return DateInterval(*start, lastDay->end);
}

QString deleteTitle(bool deleteAll)
{
    return u"Delete "_s + (deleteAll ? u"all history"_s : u"selected history"_s) + u"?"_s;
}

// Only a browser without an entry gets the prompt; an entry is returned as it is, even if its text
// is empty.
QString browserStatusText(const QMap<QString, QString> &statuses, const QString &bundleID)
{
    const auto found = statuses.constFind(bundleID);
    return found == statuses.cend() ? u"Open the browser to grant access"_s : *found;
}

QString versionLine()
{
    const QString separator = u" · "_s;
    return u"Tarvel Focus"_s + separator + QString::fromUtf8(OMBREL_VERSION) + separator +
           QString::fromUtf8(OMBREL_LICENSE) + separator + QString::fromUtf8(OMBREL_MINIMUM_SYSTEM);
}

// Preview turns off everything except export, which depends on collection alone. Deleting needs
// both conditions: a failed collection outside preview blocks export and deletion but leaves the
// switches usable.
Availability availability(bool preview, bool collectionFailed)
{
    Availability a;
    a.notifications = !preview;
    a.trackingSwitch = !preview;
    a.browserSwitches = !preview;
    a.launchAtLogin = !preview;
    a.account = !preview;
    a.exportHistory = !collectionFailed;
    a.deleteHistory = !preview && !collectionFailed;
    return a;
}

} // namespace SettingsState

} // namespace ombrel
