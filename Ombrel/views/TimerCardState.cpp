/*
 * Works out what the timer card, task line, profile chooser and blocking line show, as plain
 * values computed from the engine, the preferences and the block list. Nothing is stored between
 * calls, so the widgets ask again at each refresh. Several functions first settle which session
 * kind counts: that of the session at hand, or the next one when there is none.
 */
#include "views/TimerCardState.h"

#include "LanguagePick.h"
#include "SessionKind.h"
#include "views/DurationText.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace TimerCard {

namespace {

SessionKind currentKind(const PomodoroEngine &engine)
{
    return engine.session() ? engine.session()->kind : engine.nextKind();
}

} // namespace

QString kindTitle(const PomodoroEngine &engine)
{
    return QString::fromUtf8(title(currentKind(engine)));
}

QString stateWord(TimerPhase phase)
{
    switch (phase) {
    case TimerPhase::ready:
        return u"Ready"_s;
    case TimerPhase::running:
        return u"In progress"_s;
    case TimerPhase::paused:
        return u"Paused"_s;
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new phase is left out.
    return {};
}

Controls controls(const PomodoroEngine &engine)
{
    switch (engine.phase()) {
    case TimerPhase::ready: {
        // When the engine is ready with a short break next, this reads "Start short break".
        Controls result{{u"Start "_s + kindTitle(engine).toLower(), Action::startNextSession, true},
                        std::nullopt};
        // Lets the user skip a due break. With focus next, the first button already does that, so
        // there is no second.
        if (engine.nextKind() != SessionKind::focus)
            result.second = Button{u"Focus instead"_s, Action::startFocus, false};
        return result;
    }
    case TimerPhase::running:
        return {{u"Pause"_s, Action::pause, false},
                Button{u"End early"_s, Action::endSession, false}};
    case TimerPhase::paused:
        return {{u"Resume"_s, Action::resume, false},
                Button{u"End early"_s, Action::endSession, false}};
    }
    return {};
}

int sessionsInSet(const PomodoroEngine &engine)
{
    // Has to come before the remainder: after the fourth focus session 4 % 4 is 0, and the set
    // would look empty just when it is full.
    if (engine.nextKind() == SessionKind::longBreak)
        return kSetSize;
    // While the long break runs, the next kind need not be a long break, so the session itself is
    // checked as well.
    if (engine.session() && engine.session()->kind == SessionKind::longBreak)
        return kSetSize;
    // Six completed sessions give 2. A negative count is taken as 0, and the remainder is formed
    // before the cast, so a large 64-bit count cannot overflow the int.
    return static_cast<int>(std::max<std::int64_t>(0, engine.completedFocusCount()) % kSetSize);
}

// With 1500 seconds planned and 375 left the result is 0.75. More time left than planned gives a
// negative value, which is clamped to 0.
double progress(const PomodoroEngine &engine, double remainingSeconds)
{
    const double planned = engine.session() ? engine.session()->plannedDuration : 1.0;
    const double d = std::max(1.0, planned);
    const double value = 1.0 - remainingSeconds / d;
    // clamp would let NaN through, since its comparisons are all false, and the caller turns the
    // result into an integer.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

QString remainingAccessibleText(const QString &kindTitle, double remainingSeconds)
{
    // Rounded up first, then turned back into seconds for wholeMinutes: 61 seconds become 2
    // minutes, and the last 30 still read as 1 instead of 0.
    const double minutes = std::ceil(remainingSeconds / 60.0);
    return kindTitle + u", "_s + QString::number(wholeMinutes(minutes * 60.0)) +
           u" minutes remaining"_s;
}

// A session's own profile comes before the preferences, so choosing another profile meanwhile does
// not change the durations shown. A session without a profile follows the preferences.
TimerConfiguration configuration(const PomodoroEngine &engine, const Preferences &preferences)
{
    if (engine.session() && engine.session()->profile)
        return engine.session()->profile->timer;
    return preferences.activeTimer();
}

QString profileName(const PomodoroEngine &engine)
{
    if (engine.session() && engine.session()->profile)
        return QString::fromStdString(engine.session()->profile->name);
    return u"Custom timer"_s;
}

QString elapsedText(const PomodoroEngine &engine, double uptime)
{
    return formatDuration(engine.elapsed(uptime)) + u" elapsed"_s;
}

QString durationsLine(const TimerConfiguration &configuration)
{
    return QString::number(wholeMinutes(configuration.focus)) + u" min focus · "_s +
           QString::number(wholeMinutes(configuration.shortBreak)) + u" min break"_s;
}

QString sessionsText(int sessionsInSet)
{
    // The 4 is written out here, as is "four" in longBreakText, so both texts must change together
    // with kSetSize.
    return QString::number(sessionsInSet) + u" of 4 sessions"_s;
}

QString longBreakText(const TimerConfiguration &configuration)
{
    return QString::number(wholeMinutes(configuration.longBreak)) + u" min break after four"_s;
}

Background background(const PomodoroEngine &engine, bool compact)
{
    // A paused break still counts as in progress, but one that is merely due does not: the card
    // keeps the ascent until the break starts.
    const bool breakInProgress = engine.phase() != TimerPhase::ready && engine.session() &&
                                 engine.session()->kind != SessionKind::focus;
    if (breakInProgress)
        return compact ? Background::none : Background::landscape;
    return Background::ascent;
}

} // namespace TimerCard

namespace TaskLineState {

Form form(const PomodoroEngine &engine, const QString &task)
{
    // Before a focus session the field appears even with an empty task, since this is where one is
    // typed. Later an empty task gives nothing, as does any break.
    if (engine.phase() == TimerPhase::ready && engine.nextKind() == SessionKind::focus)
        return Form::edit;
    const SessionKind kind = engine.session() ? engine.session()->kind : engine.nextKind();
    if (!task.isEmpty() && kind == SessionKind::focus)
        return Form::display;
    return Form::nothing;
}

QString accessibleText(const QString &task)
{
    return localized(u"Tarea: "_s + task, u"Task: "_s + task);
}

} // namespace TaskLineState

namespace ProfileChooser {

// Exactly one chip is selected as long as the stored ID belongs to a listed profile; an ID that
// matches none leaves them all unselected.
std::vector<Chip> chips(const Preferences &preferences)
{
    std::vector<Chip> result;
    result.reserve(preferences.profiles.size() + 1);
    result.push_back({u"Custom"_s, std::nullopt, !preferences.selectedProfileID.has_value()});
    for (const FocusProfile &profile : preferences.profiles)
        result.push_back({QString::fromStdString(profile.name),
                          profile.id,
                          preferences.selectedProfileID == std::optional<Uuid>(profile.id)});
    return result;
}

} // namespace ProfileChooser

namespace BlockingStatus {

// Blocking concerns focus alone, so it is silent when switched off or when a break counts. With no
// apps chosen, the wide card offers the button to choose some and the compact one shows nothing.
Line line(const BlockList &blocking, const PomodoroEngine &engine, bool compact)
{
    if (!blocking.enabled)
        return {};
    const SessionKind kind = engine.session() ? engine.session()->kind : engine.nextKind();
    if (kind != SessionKind::focus)
        return {};
    if (blocking.apps.empty()) {
        if (compact)
            return {};
        return {Content::chooseButton, {}, 0};
    }
    QString status;
    switch (engine.phase()) {
    case TimerPhase::ready:
        status = localized(u"Se pausan al empezar"_s, u"Pause when you start"_s);
        break;
    case TimerPhase::running:
        status = localized(u"Apps en pausa"_s, u"Apps paused"_s);
        break;
    case TimerPhase::paused:
        status = localized(u"Disponibles hasta que continúes"_s, u"Available until you resume"_s);
        break;
    }
    return {Content::icons, status, compact ? 4 : 6};
}

QString chooseAppsText()
{
    return localized(u"Elige qué apps pausar…"_s, u"Choose apps to pause…"_s);
}

// Nine apps with a limit of 6 give 6 icons and a badge of 3. Negative input counts as 0, so
// neither number drops below zero.
IconRow iconRow(int count, int limit, double size)
{
    count = std::max(0, count);
    limit = std::max(0, limit);
    const int shown = std::min(count, limit);
    return {shown, count - shown, 0.22 * size};
}

QString accessibleNames(const std::vector<BlockedApp> &apps)
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(apps.size()));
    for (const BlockedApp &app : apps)
        names.append(QString::fromStdString(app.name));
    return QLocale().createSeparatedList(names);
}

} // namespace BlockingStatus

} // namespace ombrel
