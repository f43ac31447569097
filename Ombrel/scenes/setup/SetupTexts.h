#pragma once

#include "FocusAid.h"
#include "FocusRhythm.h"
#include "SetupStep.h"

#include <QString>

#include <array>

namespace ombrel::SetupTexts {

// Every text of the rhythm setup, in Spanish when `spanish`, else in English. The views pass the
// process's language pick; tests pass either.

[[nodiscard]] QString title(SetupStep step, bool spanish);

[[nodiscard]] QString aidTitle(FocusAid aid, bool spanish);
[[nodiscard]] QString aidSubtitle(FocusAid aid, bool spanish);

// The welcome page's three notes, in order.
[[nodiscard]] std::array<QString, 3> welcomeNotes(bool spanish);
[[nodiscard]] QString aidsNote(bool spanish);
[[nodiscard]] QString appsNote(bool spanish);
[[nodiscard]] QString sessionNote(bool spanish);
[[nodiscard]] QString focusLabel(bool spanish);
[[nodiscard]] QString shortBreakLabel(bool spanish);
[[nodiscard]] QString customTimerNote(bool spanish);
[[nodiscard]] QString dayNote(bool spanish);
[[nodiscard]] QString dailyMinutesLabel(bool spanish);
[[nodiscard]] QString dayFootnote(bool spanish);
// A daily choice: "Off" / "Libre" for 0, else the bare number.
[[nodiscard]] QString dailyChoice(int minutes, bool spanish);
// A minutes option: "25 min".
[[nodiscard]] QString minutesOption(int minutes);
[[nodiscard]] QString privacyNote(bool spanish);
[[nodiscard]] QString dontTrack(bool spanish);
[[nodiscard]] QString trackApps(bool spanish);
[[nodiscard]] QString privacyFootnote(bool websiteDetails, bool spanish);

struct ReviewRow
{
    QString label;
    QString value;
};
// The summary before saving, in its order.
[[nodiscard]] std::array<ReviewRow, 7> reviewRows(const FocusRhythm &draft, bool spanish);
[[nodiscard]] QString reviewNote(bool spanish);

// The frame's controls.
[[nodiscard]] QString back(bool spanish);
[[nodiscard]] QString skip(bool reviewing, bool spanish);
[[nodiscard]] QString primary(SetupStep step, bool spanish);
[[nodiscard]] QString withoutBreath(bool spanish);
[[nodiscard]] QString saveFailed(bool spanish);

} // namespace ombrel::SetupTexts
