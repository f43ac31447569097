#pragma once

#include "BlockList.h"
#include "PomodoroEngine.h"
#include "TimerConfiguration.h"
#include "Uuid.h"
#include "store/Preferences.h"

#include <QString>

#include <optional>
#include <vector>

namespace ombrel {

// The decisions of the timer card, its task line, its profile chooser and its pausing status
// line, made from the model's values alone so that they can be checked without widgets.
namespace TimerCard {

// Focus sessions per set: every fourth completed one is followed by the long break.
inline constexpr int kSetSize = 4;

enum class Action { startNextSession, startFocus, pause, resume, endSession };

struct Button
{
    QString title;
    Action action = Action::startNextSession;
    bool playSymbol = false;
    bool operator==(const Button &) const = default;
};

// The first button is the branded one, the second (when there is one) borderless.
struct Controls
{
    Button first;
    std::optional<Button> second;
    bool operator==(const Controls &) const = default;
};

// "Focus", "Short break" or "Long break": the current session's kind, else the next one.
[[nodiscard]] QString kindTitle(const PomodoroEngine &engine);
[[nodiscard]] QString stateWord(TimerPhase phase);
[[nodiscard]] Controls controls(const PomodoroEngine &engine);
// The focus sessions completed in the current set of four, 0 to 4; all four while the long
// break is due or runs.
[[nodiscard]] int sessionsInSet(const PomodoroEngine &engine);
// 1 − remaining ÷ max(1, plan), clamped to 0…1; the plan counts as 1 without a session.
[[nodiscard]] double progress(const PomodoroEngine &engine, double remainingSeconds);
// "Focus, 25 minutes remaining": the minutes rounded up.
[[nodiscard]] QString remainingAccessibleText(const QString &kindTitle, double remainingSeconds);
// The running session's profile timer, else the one the preferences put in force.
[[nodiscard]] TimerConfiguration configuration(const PomodoroEngine &engine,
                                               const Preferences &preferences);
// The running line's leading text: the session's profile name, or "Custom timer".
[[nodiscard]] QString profileName(const PomodoroEngine &engine);
[[nodiscard]] QString elapsedText(const PomodoroEngine &engine, double uptime);
// "25 min focus · 5 min break".
[[nodiscard]] QString durationsLine(const TimerConfiguration &configuration);
[[nodiscard]] QString sessionsText(int sessionsInSet);
[[nodiscard]] QString longBreakText(const TimerConfiguration &configuration);

enum class Background { ascent, landscape, none };
[[nodiscard]] Background background(const PomodoroEngine &engine, bool compact);

} // namespace TimerCard

namespace TaskLineState {

enum class Form { edit, display, nothing };
[[nodiscard]] Form form(const PomodoroEngine &engine, const QString &task);
// "Task: …" or its Spanish form.
[[nodiscard]] QString accessibleText(const QString &task);

} // namespace TaskLineState

namespace ProfileChooser {

struct Chip
{
    QString name;
    std::optional<Uuid> id; // none: the custom timer
    bool selected = false;
    bool operator==(const Chip &) const = default;
};

// "Custom" first, then one chip per profile in stored order.
[[nodiscard]] std::vector<Chip> chips(const Preferences &preferences);

} // namespace ProfileChooser

namespace BlockingStatus {

enum class Content { nothing, icons, chooseButton };

struct Line
{
    Content content = Content::nothing;
    QString status; // the status text beside the icons
    int iconLimit = 0;
    bool operator==(const Line &) const = default;
};

[[nodiscard]] Line line(const BlockList &blocking, const PomodoroEngine &engine, bool compact);
[[nodiscard]] QString chooseAppsText();

// How a row of icons fits a limit: icons shown, the number behind the badge (0: no badge) and
// the spacing between items.
struct IconRow
{
    int shown = 0;
    int hidden = 0;
    double spacing = 0;
};

[[nodiscard]] IconRow iconRow(int count, int limit, double size);
// The names of all applications as one list of the user's locale ("A, B, and C").
[[nodiscard]] QString accessibleNames(const std::vector<BlockedApp> &apps);

} // namespace BlockingStatus

} // namespace ombrel
