#pragma once

#include "Calendar.h"
#include "Date.h"
#include "DateInterval.h"
#include "model/Destination.h"

#include <QMap>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace ombrel {

// "Focus", "Appearance", "Tracking", "Apps & sites", "Data": each pane's identifier and its
// title, the same text.
[[nodiscard]] QString rawValue(SettingsPane pane);
[[nodiscard]] inline QString title(SettingsPane pane)
{
    return rawValue(pane);
}
// The pane whose raw value is exactly `raw`, or none.
[[nodiscard]] std::optional<SettingsPane> settingsPaneFromRaw(const QString &raw);
// The panes in the order the picker offers them.
[[nodiscard]] const std::array<SettingsPane, 5> &allSettingsPanes();

namespace SettingsState {

// The whole minutes a stored duration shows, cut toward zero: 90 s shows 1.
[[nodiscard]] std::int64_t minutesShown(double seconds);

// A stepper's range: a step never writes outside it, and a value already at (or past) an end
// cannot step further that way. The value shown is whatever is stored.
struct StepRange
{
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;

    // The value one step up or down from `value`, kept inside the range; none when that step is
    // not offered.
    [[nodiscard]] std::optional<std::int64_t> up(std::int64_t value) const;
    [[nodiscard]] std::optional<std::int64_t> down(std::int64_t value) const;
};

inline constexpr StepRange kFocusMinutes{1, 120};
inline constexpr StepRange kShortBreakMinutes{1, 60};
inline constexpr StepRange kLongBreakMinutes{1, 120};
inline constexpr StepRange kIdleMinutes{1, 30};

// "Focus: 25 min".
[[nodiscard]] QString timerStepperLabel(const QString &name, std::int64_t minutes);
// "Idle after 5 minutes".
[[nodiscard]] QString idleStepperLabel(std::int64_t minutes);

// The days the delete-history confirmation erases when not all history goes: from the start
// of the local day of `from` to the start of the day after the later of the two dates, so the
// times of day play no part and a `from` after `through` erases the `from` day alone. Days are
// the calendar's (23 or 25 hours across a daylight-saving change). None when the calendar
// cannot place a date.
[[nodiscard]] std::optional<DateInterval>
selectedDays(Date from, Date through, const Calendar &calendar);
// "Delete all history?" or "Delete selected history?".
[[nodiscard]] QString deleteTitle(bool deleteAll);

// The status line of an enabled browser: the model's entry for it, else the invitation to
// open it.
[[nodiscard]] QString browserStatusText(const QMap<QString, QString> &statuses,
                                        const QString &bundleID);

// "Tarvel Focus · 0.1.0 · MIT · Debian 12".
[[nodiscard]] QString versionLine();

// Which of the page's controls can act now.
struct Availability
{
    bool notifications = false; // "Enable notifications"
    bool trackingSwitch = false;
    bool browserSwitches = false;
    bool launchAtLogin = false;
    bool account = false;
    bool exportHistory = false;
    bool deleteHistory = false;
};
[[nodiscard]] Availability availability(bool preview, bool collectionFailed);

} // namespace SettingsState

} // namespace ombrel
