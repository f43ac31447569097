/*
 * Tests the functions that turn a timer engine and the preferences into what the timer card and
 * its neighbours show: progress, buttons, texts, background, task line, profile chips and blocking
 * status. EngineScript brings an engine into the wanted state by moving its own clock `t` and
 * ticking, so no test waits for real time. The result is then handed to the function under test
 * and compared with a table or a fixed text. Many tables hold references to engines, so the
 * scripts are declared before the table and stay alive through the loop.
 */
#include "EngineScript.h"

#include "views/TimerCardState.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using test::EngineScript;

// The random id keeps two profiles apart even if their names and durations match.
FocusProfile profile(const char *name, TimerConfiguration timer)
{
    FocusProfile p;
    p.id = Uuid::random();
    p.name = name;
    p.timer = timer;
    return p;
}

TEST(TimerCardState, SessionsInSetFillUpToTheLongBreakAndStartAgainAfterIt)
{
    EngineScript s;
    // The first entry is the untouched engine with 0. The loop adds 1 to 4 after each focus
    // session, then come 4 during the long break and 0 once it is over.
    std::vector<int> seen{TimerCard::sessionsInSet(s.engine)};
    for (int focus = 0; focus < 4; ++focus) {
        s.complete(); // focus
        seen.push_back(TimerCard::sessionsInSet(s.engine));
        if (focus < 3)
            s.complete(); // short break
    }
    // The long break is due: all four filled while it is due and while it runs.
    ASSERT_EQ(s.engine.nextKind(), SessionKind::longBreak);
    // Without a kind, start takes the one that is due, here the long break. Ten seconds in, it is
    // still running.
    s.start().run(10);
    seen.push_back(TimerCard::sessionsInSet(s.engine));
    // Ten seconds have already passed, so a further full break length overshoots the end and the
    // tick closes the session.
    s.run(s.configuration.longBreak);
    seen.push_back(TimerCard::sessionsInSet(s.engine));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 4, 0}));
    EXPECT_EQ(TimerCard::sessionsText(4), QStringLiteral("4 of 4 sessions"));
}

TEST(TimerCardState, ProgressRisesWithTheSessionAndStaysWithinOne)
{
    struct Case
    {
        const char *name;
        double ran;
        double expected;
    };
    const Case cases[] = {{"start", 0, 0}, {"half", 750, 0.5}, {"end", 1500, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineScript s;
        s.start();
        // Moves the clock without a tick. A tick at 1500 would end the session, and there would be
        // no running session left to read at full progress.
        s.t += c.ran;
        EXPECT_DOUBLE_EQ(TimerCard::progress(s.engine, s.remaining()), c.expected);
    }
    // With 1500 seconds remaining and a plan of one, the raw value is 1 - 1500 / 1 = -1499, which
    // is raised to 0.
    EngineScript ready;
    // Without a session the plan counts as one second; the bar is clamped, never negative.
    EXPECT_EQ(TimerCard::progress(ready.engine, 1500.0), 0);

    // A zero-length plan divides by one, not by zero.
    EngineScript zero;
    // The arguments are the focus, short break and long break durations in seconds.
    zero.configuration = TimerConfiguration(0, 300, 900);
    zero.start();
    EXPECT_EQ(TimerCard::progress(zero.engine, 0.0), 1);

    // Pausing freezes it.
    EngineScript paused;
    paused.start().run(300).pause();
    const double frozen = TimerCard::progress(paused.engine, paused.remaining());
    // Ten more minutes pass on the clock, but the remaining time was fixed by the pause: 300 of
    // 1500 seconds are done, so progress stays at 0.2.
    paused.t += 600;
    EXPECT_DOUBLE_EQ(TimerCard::progress(paused.engine, paused.remaining()), frozen);
    EXPECT_DOUBLE_EQ(frozen, 0.2);
}

TEST(TimerCardState, ControlsFollowThePhaseAndTheNextKind)
{
    using TimerCard::Action;
    // The setup is a function because each row gets a fresh script inside the loop. Where the
    // second title is null, the row's second action is only a filler and is not compared.
    struct Case
    {
        const char *name;
        std::function<void(EngineScript &)> setUp;
        const char *first;
        Action firstAction;
        const char *second; // nullptr: none
        Action secondAction;
        const char *state;
    };
    const Case cases[] = {
        {"ReadyForFocus",
         [](EngineScript &) {},
         "Start focus",
         Action::startNextSession,
         nullptr,
         Action::startFocus,
         "Ready"},
        {"ReadyForShortBreak",
         [](EngineScript &s) { s.complete(); },
         "Start short break",
         Action::startNextSession,
         "Focus instead",
         Action::startFocus,
         "Ready"},
        {"ReadyForLongBreak",
         [](EngineScript &s) {
             // Three rounds of focus and short break, then a fourth focus session below, make the
             // long break due without starting it.
             for (int i = 0; i < 3; ++i)
                 s.complete().complete();
             s.complete();
         },
         "Start long break",
         Action::startNextSession,
         "Focus instead",
         Action::startFocus,
         "Ready"},
        {"Running",
         [](EngineScript &s) { s.start().run(5); },
         "Pause",
         Action::pause,
         "End early",
         Action::endSession,
         "In progress"},
        {"Paused",
         [](EngineScript &s) { s.start().run(5).pause(); },
         "Resume",
         Action::resume,
         "End early",
         Action::endSession,
         "Paused"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineScript s;
        c.setUp(s);
        const TimerCard::Controls controls = TimerCard::controls(s.engine);
        EXPECT_EQ(controls.first.title.toStdString(), c.first);
        EXPECT_EQ(controls.first.action, c.firstAction);
        // The play symbol belongs to starting a session from the ready phase; Resume does not
        // carry it.
        EXPECT_EQ(controls.first.playSymbol, s.engine.phase() == TimerPhase::ready);
        // Stops the test on a mismatch, since the optional is dereferenced below whenever the row
        // names a second button.
        ASSERT_EQ(controls.second.has_value(), c.second != nullptr);
        if (c.second) {
            EXPECT_EQ(controls.second->title.toStdString(), c.second);
            EXPECT_EQ(controls.second->action, c.secondAction);
        }
        EXPECT_EQ(TimerCard::stateWord(s.engine.phase()).toStdString(), c.state);
    }
}

TEST(TimerCardState, AccessibleRemainingTextRoundsTheMinutesUp)
{
    struct Case
    {
        double remaining;
        const char *text;
    };
    // Rounding up means that 61 / 60 becomes 2 and 0.2 seconds still count as a minute, so 0 is
    // spoken only when nothing is left. Hours are not split off: 7200 seconds are 120 minutes.
    const Case cases[] = {{1500, "Focus, 25 minutes remaining"},
                          {61, "Focus, 2 minutes remaining"},
                          {60, "Focus, 1 minutes remaining"},
                          {0.2, "Focus, 1 minutes remaining"},
                          {0, "Focus, 0 minutes remaining"},
                          {7200, "Focus, 120 minutes remaining"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remaining);
        EXPECT_EQ(
            TimerCard::remainingAccessibleText(QStringLiteral("Focus"), c.remaining).toStdString(),
            c.text);
    }
}

TEST(TimerCardState, ARunningProfileSessionQuotesItsOwnProfile)
{
    Preferences preferences;
    const FocusProfile deep = profile("Deep work", TimerConfiguration(3000, 600, 1200));
    const FocusProfile light = profile("Light", TimerConfiguration(900, 120, 600));
    preferences.profiles = {deep, light};
    // The selected profile differs from the one that will run. If the card quoted the selection,
    // the focus length below would be 15 minutes instead of 50.
    preferences.selectedProfileID = light.id;

    EngineScript s;
    // The profile is handed to start and stays with the session; 720 seconds of running give the
    // 12 minutes expected below.
    s.start(SessionKind::focus, deep).run(720);
    const TimerConfiguration quoted = TimerCard::configuration(s.engine, preferences);
    EXPECT_EQ(TimerCard::profileName(s.engine), QStringLiteral("Deep work"));
    EXPECT_EQ(TimerCard::durationsLine(quoted), QStringLiteral("50 min focus · 10 min break"));
    EXPECT_EQ(TimerCard::longBreakText(quoted), QStringLiteral("20 min break after four"));
    EXPECT_EQ(TimerCard::elapsedText(s.engine, s.t), QStringLiteral("12m elapsed"));

    // This session starts without a profile. Its name falls back to the custom timer, while the
    // quoted durations come from the profile selected in the preferences.
    EngineScript custom;
    custom.start().run(45);
    EXPECT_EQ(TimerCard::profileName(custom.engine), QStringLiteral("Custom timer"));
    EXPECT_EQ(TimerCard::configuration(custom.engine, preferences), light.timer);
    EXPECT_EQ(TimerCard::elapsedText(custom.engine, custom.t), QStringLiteral("45s elapsed"));
}

TEST(TimerCardState, BackgroundIsTheLandscapeOnlyForABreakInTheFullForm)
{
    using TimerCard::Background;
    EngineScript ready;
    EngineScript focus;
    focus.start();
    EngineScript breakDue;
    // Completing the focus session leaves the break due but not started, and the card keeps the
    // ascent until the break begins.
    breakDue.complete();
    EngineScript breakRunning;
    breakRunning.complete().start();
    EngineScript breakPaused;
    breakPaused.complete().start().run(5).pause();

    struct Case
    {
        const char *name;
        const PomodoroEngine &engine;
        Background full;
        Background compact;
    };
    // A break that has started, running or paused, gets the landscape in the full form and no
    // background in the compact one. The other rows are the same in both forms.
    const Case cases[] = {
        {"Ready", ready.engine, Background::ascent, Background::ascent},
        {"Focus", focus.engine, Background::ascent, Background::ascent},
        {"BreakDue", breakDue.engine, Background::ascent, Background::ascent},
        {"BreakRunning", breakRunning.engine, Background::landscape, Background::none},
        {"BreakPaused", breakPaused.engine, Background::landscape, Background::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimerCard::background(c.engine, false), c.full);
        EXPECT_EQ(TimerCard::background(c.engine, true), c.compact);
    }
}

TEST(TaskLineState, FormFollowsTheEngineAndTheTask)
{
    using TaskLineState::Form;
    EngineScript ready;
    EngineScript breakDue;
    breakDue.complete();
    EngineScript focusRunning;
    focusRunning.start();
    EngineScript focusPaused;
    focusPaused.start().run(3).pause();
    EngineScript breakRunning;
    breakRunning.complete().start();

    struct Case
    {
        const char *name;
        const PomodoroEngine &engine;
        const char *task;
        Form form;
    };
    // The task can be edited while a focus session is due and is only displayed once that session
    // has started, paused or not. An empty task then shows nothing, and a break hides the line
    // whatever the task says.
    const Case cases[] = {
        {"ReadyFocusEmpty", ready.engine, "", Form::edit},
        {"ReadyFocusTask", ready.engine, "Write", Form::edit},
        {"ReadyBreak", breakDue.engine, "Write", Form::nothing},
        {"RunningFocusTask", focusRunning.engine, "Write", Form::display},
        {"PausedFocusTask", focusPaused.engine, "Write", Form::display},
        {"RunningFocusEmpty", focusRunning.engine, "", Form::nothing},
        // The emptiness test looks at the untrimmed text.
        {"RunningFocusSpaces", focusRunning.engine, "  ", Form::display},
        {"RunningBreak", breakRunning.engine, "Write", Form::nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskLineState::form(c.engine, QString::fromUtf8(c.task)), c.form);
    }
}

TEST(ProfileChooserState, CustomFirstThenProfilesInOrderWithOneSelection)
{
    Preferences preferences;
    // With no profiles and no selection there is still one chip, the custom timer. It has no id
    // and is the selected one.
    const std::vector<ProfileChooser::Chip> alone = ProfileChooser::chips(preferences);
    ASSERT_EQ(alone.size(), 1U);
    EXPECT_EQ(alone[0].name, QStringLiteral("Custom"));
    EXPECT_EQ(alone[0].id, std::nullopt);
    EXPECT_TRUE(alone[0].selected);

    const FocusProfile a = profile("Writing", {});
    // Markup in a name comes back exactly as stored, so escaping is not done at this level.
    const FocusProfile b = profile("<b>Study</b>", {});
    preferences.profiles = {a, b};
    preferences.selectedProfileID = b.id;
    const std::vector<ProfileChooser::Chip> chips = ProfileChooser::chips(preferences);
    ASSERT_EQ(chips.size(), 3U);
    EXPECT_EQ(chips[1].name, QStringLiteral("Writing"));
    EXPECT_EQ(chips[1].id, a.id);
    EXPECT_EQ(chips[2].name, QStringLiteral("<b>Study</b>"));
    EXPECT_EQ((std::vector<bool>{chips[0].selected, chips[1].selected, chips[2].selected}),
              (std::vector<bool>{false, false, true}));

    // A selection that names no stored profile selects nothing.
    preferences.selectedProfileID = Uuid::random();
    // Custom stays unselected too: it is selected when no id is set, not when the id matches
    // nothing.
    for (const ProfileChooser::Chip &chip : ProfileChooser::chips(preferences))
        EXPECT_FALSE(chip.selected) << chip.name.toStdString();
}

TEST(BlockingStatusState, LineByPhaseKindAndList)
{
    using BlockingStatus::Content;
    BlockList chosen{true, {{"org.gnome.Chess", "Chess"}, {"steam", "Steam"}}};
    BlockList none{true, {}};
    // Keeps the same apps and changes only the flag, so the row for it shows that the flag alone
    // hides the line.
    BlockList off{false, chosen.apps};

    EngineScript ready;
    EngineScript running;
    running.start();
    EngineScript paused;
    paused.start().run(3).pause();
    EngineScript breakDue;
    breakDue.complete();
    EngineScript breakRunning;
    breakRunning.complete().start();

    struct Case
    {
        const char *name;
        const BlockList &blocking;
        const PomodoroEngine &engine;
        bool compact;
        Content content;
        const char *status;
        int limit;
    };
    // A due or running break shows nothing even with apps chosen. While a focus session is due,
    // running or paused, the icons appear with a limit of 6 in the full form or 4 in the compact
    // one. An empty list offers the choose button in the full form only. Rows without icons expect
    // an empty status and a limit of 0.
    const Case cases[] = {
        {"ReadyFull", chosen, ready.engine, false, Content::icons, "Pause when you start", 6},
        {"ReadyCompact", chosen, ready.engine, true, Content::icons, "Pause when you start", 4},
        {"Running", chosen, running.engine, false, Content::icons, "Apps paused", 6},
        {"Paused", chosen, paused.engine, true, Content::icons, "Available until you resume", 4},
        {"BreakDue", chosen, breakDue.engine, false, Content::nothing, "", 0},
        {"BreakRunning", chosen, breakRunning.engine, false, Content::nothing, "", 0},
        {"Off", off, running.engine, false, Content::nothing, "", 0},
        {"NoneChosenFull", none, ready.engine, false, Content::chooseButton, "", 0},
        {"NoneChosenCompact", none, ready.engine, true, Content::nothing, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BlockingStatus::Line line = BlockingStatus::line(c.blocking, c.engine, c.compact);
        EXPECT_EQ(line.content, c.content);
        EXPECT_EQ(line.status.toStdString(), c.status);
        EXPECT_EQ(line.iconLimit, c.limit);
    }
    EXPECT_EQ(BlockingStatus::chooseAppsText(), QStringLiteral("Choose apps to pause…"));
}

TEST(BlockingStatusState, IconRowArithmeticAndNames)
{
    struct Case
    {
        int count;
        int limit;
        int shown;
        int hidden;
    };
    // Shown is the smaller of count and limit, and hidden is the rest: 10 in 9 shows 9 and hides
    // 1, while 9 in 9 hides none.
    const Case cases[] = {{5, 4, 4, 1}, {5, 6, 5, 0}, {9, 9, 9, 0}, {10, 9, 9, 1}, {0, 4, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in " << c.limit);
        const BlockingStatus::IconRow row = BlockingStatus::iconRow(c.count, c.limit, 18);
        EXPECT_EQ(row.shown, c.shown);
        EXPECT_EQ(row.hidden, c.hidden);
    }
    // The spacing is 0.22 of the third argument: 24 × 0.22 = 5.28 and 18 × 0.22 = 3.96.
    EXPECT_DOUBLE_EQ(BlockingStatus::iconRow(1, 1, 24).spacing, 5.28);
    EXPECT_DOUBLE_EQ(BlockingStatus::iconRow(1, 1, 18).spacing, 3.96);

    // A default-constructed QLocale takes the current default, which is kept here to be put back.
    // The default holds for the whole process, so without the reset later tests would run under
    // this one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<BlockedApp> apps{{"a", "Mail"}, {"b", "Chat"}, {"c", "Games"}};
    const QString names = BlockingStatus::accessibleNames(apps);
    QLocale::setDefault(before);
    // Only the two ends are compared, which leaves open how the locale joins the last two names
    // before the "and".
    EXPECT_TRUE(names.startsWith(QStringLiteral("Mail, Chat"))) << names.toStdString();
    EXPECT_TRUE(names.endsWith(QStringLiteral("and Games"))) << names.toStdString();
}

} // namespace
} // namespace ombrel
