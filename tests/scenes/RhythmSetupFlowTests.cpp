/*
 * Drives the setup flow without any window, then checks the texts that go with its steps. A
 * Recorder builds each flow around a save function it controls, so a test can let a save succeed
 * or be refused and then read back what was handed over. The flow keeps a draft rhythm; the chosen
 * aids decide the route, and moves, breaths and saves act on the current step of that route. The
 * text tests need no flow: they pass a rhythm or a step plus a language flag and compare the
 * strings.
 */
#include "BreathGuide.h"
#include "scenes/setup/RhythmSetupFlow.h"
#include "scenes/setup/SetupTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace ombrel;
using S = SetupStep;

namespace {

// The defaults give a 25 minute session with a 5 minute rest. A daily value of 0 means no daily
// goal, which the review rows show as "Off" or "Sin meta".
FocusRhythm rhythm(std::set<FocusAid> aids, int minutes = 25, int rest = 5, int daily = 0)
{
    FocusRhythm r;
    r.minutes = minutes;
    r.rest = rest;
    r.daily = daily;
    r.aids = std::move(aids);
    return r;
}

// A flow whose save answers `accept` and keeps every call.
struct Recorder
{
    // Read at the moment of each save, not when the flow is built, so a test can change the answer
    // between two calls on the same flow.
    bool accept = true;
    std::vector<std::optional<FocusRhythm>> calls;

    // The save function holds a pointer to this Recorder, so the Recorder has to stay in place and
    // outlive the flows it makes. The tests declare it before the flow for that reason. Several
    // flows from one Recorder share the same list of calls.
    RhythmSetupFlow flow(FocusRhythm initial, bool reviewing = false, bool hasProfile = false)
    {
        RhythmSetupInputs inputs;
        inputs.initial = std::move(initial);
        inputs.reviewing = reviewing;
        inputs.hasProfile = hasProfile;
        inputs.save = [this](const std::optional<FocusRhythm> &r) {
            calls.push_back(r);
            return accept;
        };
        return RhythmSetupFlow(std::move(inputs));
    }
};

} // namespace

TEST(RhythmSetupFlow, StartsFromTheRhythmInForce)
{
    struct Case
    {
        std::set<FocusAid> initial;
        bool reviewing;
        std::set<FocusAid> draft;
        std::vector<SetupStep> route;
        const char *counter;
    };
    // Optional steps come from the draft, not from the initial aids. Apps brings the apps step and
    // usage the privacy step. The session step appears with the timer aid, and also when no aid is
    // chosen at all, as in the second case. The first case loses task and calm, keeps usage, and
    // so gets neither apps nor session.
    const Case cases[] = {
        // The first run keeps only apps and usage.
        {{FocusAid::task, FocusAid::calm, FocusAid::usage},
         false,
         {FocusAid::usage},
         {S::welcome, S::aids, S::day, S::privacy, S::review},
         "1 / 5"},
        {{}, false, {}, {S::welcome, S::aids, S::session, S::day, S::review}, "1 / 5"},
        // A review starts from every aid in force, with the timer.
        {{FocusAid::apps},
         true,
         {FocusAid::apps, FocusAid::timer},
         {S::welcome, S::aids, S::apps, S::session, S::day, S::review},
         "1 / 6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reviewing);
        Recorder recorder;
        const RhythmSetupFlow flow = recorder.flow(rhythm(c.initial, 45, 10, 60), c.reviewing);
        EXPECT_EQ(flow.draft().aids, c.draft);
        // Minutes, rest and daily are carried over unchanged in every case; only the set of aids
        // is adjusted at the start. The values differ from the helper's defaults, so a flow that
        // fell back to those would be caught.
        EXPECT_EQ(flow.draft().minutes, 45);
        EXPECT_EQ(flow.draft().rest, 10);
        EXPECT_EQ(flow.draft().daily, 60);
        EXPECT_EQ(flow.route(), c.route);
        EXPECT_EQ(flow.step(), S::welcome);
        EXPECT_EQ(flow.counterText(), c.counter);
    }
}

TEST(RhythmSetupFlow, MovesAlongTheRouteAndOnlyTheAidsPageReshapesIt)
{
    Recorder recorder;
    RhythmSetupFlow flow = recorder.flow(rhythm({FocusAid::usage}));
    EXPECT_FALSE(flow.move(-1)); // nothing before the welcome step
    EXPECT_EQ(flow.step(), S::welcome);
    ASSERT_TRUE(flow.move(1));
    EXPECT_EQ(flow.step(), S::aids);

    // Timers on the aids page offer the session step at once.
    flow.toggleAid(FocusAid::timer);
    EXPECT_EQ(flow.route(),
              (std::vector<S>{S::welcome, S::aids, S::session, S::day, S::privacy, S::review}));
    // The counter is the place in the route over its length, so adding a step changes the total
    // while the user stays on the same page: aids is still second, now of six.
    EXPECT_EQ(flow.counterText(), "2 / 6");
    ASSERT_TRUE(flow.move(1));
    EXPECT_EQ(flow.step(), S::session);
    // A move counts places in the current route. Session is at index 2, so two further is index 4,
    // privacy, with day passed over.
    ASSERT_TRUE(flow.move(2));
    EXPECT_EQ(flow.step(), S::privacy);

    // Turning tracking off on the privacy page keeps the privacy step.
    flow.setAid(FocusAid::usage, false);
    EXPECT_FALSE(flow.draft().aids.contains(FocusAid::usage));
    // The route would shrink to five if it were rebuilt here, and the page the user is standing on
    // would vanish from it. It is therefore not recomputed from the draft when an aid changes
    // outside the aids page.
    EXPECT_EQ(flow.route().size(), 6u);
    EXPECT_EQ(flow.step(), S::privacy);

    ASSERT_TRUE(flow.move(1));
    EXPECT_EQ(flow.step(), S::review);
    EXPECT_FALSE(flow.move(1)); // past the end
    // The primary button on the last step saves and never moves further.
    EXPECT_EQ(flow.primaryAction(0), RhythmSetupFlow::Outcome::saved);
    EXPECT_EQ(flow.step(), S::review);
    ASSERT_EQ(recorder.calls.size(), 1u);
    // The save receives the draft as it stands after the edits on the way: timer was added on the
    // aids page and usage removed on the privacy page.
    EXPECT_EQ(recorder.calls[0], flow.draft());
}

TEST(RhythmSetupFlow, ARefusedSaveIsShownUntilTheNextStepChange)
{
    Recorder recorder;
    recorder.accept = false;
    RhythmSetupFlow flow = recorder.flow(rhythm({}));
    while (flow.step() != S::review)
        ASSERT_TRUE(flow.move(1));
    // Copied before the save, so the comparison below proves that a refusal leaves the user's
    // choices untouched and a retry can send the same draft.
    const FocusRhythm draft = flow.draft();
    EXPECT_EQ(flow.primaryAction(0), RhythmSetupFlow::Outcome::refused);
    EXPECT_TRUE(flow.failed());
    EXPECT_EQ(flow.draft(), draft);
    ASSERT_TRUE(flow.move(-1));
    EXPECT_FALSE(flow.failed());

    // Later hands none to the caller; a refusal shows too.
    EXPECT_FALSE(flow.skip());
    EXPECT_TRUE(flow.failed());
    recorder.accept = true;
    EXPECT_TRUE(flow.skip());
    EXPECT_FALSE(flow.failed());
    // One refused save of the draft, one refused skip and one accepted skip. Refused attempts are
    // recorded too, because the Recorder stores the value before it answers.
    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls[1], std::nullopt);
    EXPECT_EQ(recorder.calls[2], std::nullopt);
}

TEST(RhythmSetupFlow, TheWelcomeBreathRunsOnceAndLeadsToTheAidsStep)
{
    Recorder recorder;
    RhythmSetupFlow flow = recorder.flow(rhythm({FocusAid::apps}));
    EXPECT_EQ(flow.primaryAction(100), RhythmSetupFlow::Outcome::breathStarted);
    // The breath is remembered as its start time, the value passed to primaryAction. The refused
    // second start at 101 must not replace it.
    EXPECT_EQ(flow.breath(), std::optional<Date>(100));
    EXPECT_FALSE(flow.startBreath(101)); // one at a time
    EXPECT_FALSE(flow.move(1));          // no navigation during a breath
    EXPECT_EQ(flow.primaryAction(102), RhythmSetupFlow::Outcome::nothing);
    EXPECT_EQ(flow.step(), S::welcome);
    EXPECT_TRUE(flow.openBreath());
    EXPECT_TRUE(flow.open());
    EXPECT_FALSE(flow.openBreath());
    EXPECT_TRUE(flow.finishBreath());
    EXPECT_EQ(flow.step(), S::aids);
    EXPECT_TRUE(flow.arrived());
    EXPECT_FALSE(flow.open());
    // The breath's progress has already reached the aids step's place in the landscape, 1 of 6, so
    // the picture matches the page that waits behind it.
    EXPECT_DOUBLE_EQ(flow.breathProgress(), 1.0 / 6.0);
    // Continue and the end of the guide may both report: the second does nothing.
    EXPECT_FALSE(flow.finishBreath());
    EXPECT_TRUE(flow.breathing());
    // The flow has two separate ends: finishBreath changes the step, breathClosed gives navigation
    // back. Between them breathing() stays true, which leaves time for a closing animation.
    flow.breathClosed();
    EXPECT_FALSE(flow.breathing());
    EXPECT_TRUE(flow.move(1));
    EXPECT_EQ(flow.step(), S::apps);
}

TEST(RhythmSetupFlow, TheLandscapeFollowsTheStepAndTheAids)
{
    Recorder recorder;
    RhythmSetupFlow flow = recorder.flow(rhythm({FocusAid::usage}));
    EXPECT_DOUBLE_EQ(flow.landscapeProgress(), 0);
    EXPECT_FALSE(flow.landscapeMisty());
    ASSERT_TRUE(flow.move(1));
    // Skipped steps still advance the walker: the raw value counts.
    EXPECT_DOUBLE_EQ(flow.landscapeProgress(), 1.0 / 6.0);
    // Mist needs both conditions: on the welcome step there is none, and on the aids step it lifts
    // once apps is among the aids.
    EXPECT_TRUE(flow.landscapeMisty());
    flow.toggleAid(FocusAid::apps);
    EXPECT_FALSE(flow.landscapeMisty());
    EXPECT_FALSE(flow.moonShown());
    flow.toggleAid(FocusAid::calm);
    EXPECT_TRUE(flow.moonShown());
    ASSERT_TRUE(flow.move(2)); // aids, then apps, then day
    EXPECT_EQ(flow.step(), S::day);
    // Day has raw value 4, so the walker stands at 4/6 although the route holds no session step.
    // Using the index in the route instead would give 3.
    EXPECT_DOUBLE_EQ(flow.landscapeProgress(), 4.0 / 6.0);
}

TEST(RhythmSetupFlow, MinuteOptionsAndTheCustomTimerNote)
{
    const std::vector<int> sessions(FocusRhythm::sessions.begin(), FocusRhythm::sessions.end());
    // A current value that is not among the standard ones is inserted in sorted order, so 30 lands
    // between 25 and 45. One that is already there, such as 25 below, is not repeated.
    EXPECT_EQ(RhythmSetupFlow::minuteOptions(sessions, 30), (std::vector<int>{20, 25, 30, 45, 60}));
    EXPECT_EQ(RhythmSetupFlow::minuteOptions(sessions, 25), (std::vector<int>{20, 25, 45, 60}));
    EXPECT_EQ(RhythmSetupFlow::minuteOptions({5, 10, 15}, 7), (std::vector<int>{5, 7, 10, 15}));

    Recorder recorder;
    RhythmSetupFlow withProfile = recorder.flow(rhythm({}, 25, 5), false, true);
    EXPECT_FALSE(withProfile.showsCustomTimerNote());
    withProfile.setMinutes(45);
    EXPECT_TRUE(withProfile.showsCustomTimerNote());
    // The note depends on the difference from the starting values, not on whether something was
    // ever edited: returning to 25 removes it. A changed rest alone is enough to bring it back.
    withProfile.setMinutes(25);
    EXPECT_FALSE(withProfile.showsCustomTimerNote());
    withProfile.setRest(10);
    EXPECT_TRUE(withProfile.showsCustomTimerNote());

    RhythmSetupFlow withoutProfile = recorder.flow(rhythm({}, 25, 5));
    withoutProfile.setMinutes(45);
    EXPECT_FALSE(withoutProfile.showsCustomTimerNote());
}

TEST(SetupTexts, ReviewRowsInBothLanguages)
{
    struct Case
    {
        FocusRhythm draft;
        // How many blocked apps the loop below adds to the draft. With the apps aid on, 0 still
        // reads "None chosen", which is distinct from "Off" when the aid is absent.
        std::size_t blocked;
        bool spanish;
        std::array<const char *, 7> values;
    };
    const FocusRhythm all =
        rhythm({FocusAid::task, FocusAid::apps, FocusAid::calm, FocusAid::usage}, 45, 10, 90);
    const FocusRhythm none = rhythm({}, 25, 5, 0);
    const Case cases[] = {
        {all,
         0,
         false,
         {"45 min",
          "10 min",
          "Before starting",
          "8 s",
          "None chosen",
          "On this computer",
          "90 min"}},
        {all,
         1,
         false,
         {"45 min", "10 min", "Before starting", "8 s", "1 app", "On this computer", "90 min"}},
        {all,
         3,
         true,
         {"45 min", "10 min", "Antes de empezar", "8 s", "3 apps", "En este ordenador", "90 min"}},
        {none, 0, false, {"25 min", "5 min", "Off", "Off", "Off", "Off", "Off"}},
        {none, 0, true, {"25 min", "5 min", "No", "No", "No", "No", "Sin meta"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.values[4]) + (c.spanish ? " es" : " en"));
        FocusRhythm draft = c.draft;
        // The ids differ by their number while the names are equal, so the row has to count
        // entries: three of them give "3 apps".
        for (std::size_t i = 0; i < c.blocked; ++i)
            draft.blocked.push_back({"org.example.App" + std::to_string(i), "App"});
        const auto rows = SetupTexts::reviewRows(draft, c.spanish);
        // The rows have a fixed order that the expected values follow by index; row 4 is the
        // blocked apps and row 6 the daily goal. Reordering the rows means reordering this table
        // too.
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].value.toStdString(), c.values[i]) << i;
    }
    EXPECT_EQ(SetupTexts::reviewRows(none, false)[6].label, QStringLiteral("Daily focus"));
    EXPECT_EQ(SetupTexts::reviewRows(none, true)[0].label, QStringLiteral("Concentración"));
    // The breath of each session, whatever the welcome breath lasts.
    EXPECT_NE(BreathGuide::welcome().duration(), 8.0);
}

TEST(SetupTexts, TitlesButtonsAndChoicesInBothLanguages)
{
    struct Case
    {
        SetupStep step;
        const char *es;
        const char *en;
        const char *primaryEn;
    };
    const Case cases[] = {
        {S::welcome, "Este tiempo es tuyo.", "This time is yours.", "Take a breath"},
        {S::aids, "¿Cómo quieres mejorar tu foco?", "What would help you focus?", "Continue"},
        {S::apps, "¿Qué te distrae?", "What pulls you away?", "Continue"},
        {S::session, "Encuentra tu ritmo.", "Find your rhythm.", "Continue"},
        {S::day, "¿Cuándo es suficiente?", "How much feels right?", "Continue"},
        {S::privacy, "Tú eliges.", "It’s your choice.", "Continue"},
        {S::review, "A tu ritmo.", "At your own pace.", "Save my rhythm"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SetupTexts::title(c.step, true), QString::fromUtf8(c.es));
        EXPECT_EQ(SetupTexts::title(c.step, false), QString::fromUtf8(c.en));
        EXPECT_EQ(SetupTexts::primary(c.step, false), QString::fromUtf8(c.primaryEn));
    }
    EXPECT_EQ(SetupTexts::primary(S::welcome, true), QStringLiteral("Respirar un momento"));
    EXPECT_EQ(SetupTexts::skip(false, false), QStringLiteral("Later"));
    EXPECT_EQ(SetupTexts::skip(true, true), QStringLiteral("Cancelar"));
    EXPECT_EQ(SetupTexts::dailyChoice(0, false), QStringLiteral("Off"));
    // The choice for zero reads "Libre" while the review row for the same value reads "Sin meta".
    // In English both are "Off", so the two texts can't share one Spanish string.
    EXPECT_EQ(SetupTexts::dailyChoice(0, true), QStringLiteral("Libre"));
    EXPECT_EQ(SetupTexts::dailyChoice(60, true), QStringLiteral("60"));
    EXPECT_EQ(SetupTexts::aidTitle(FocusAid::usage, true),
              QString::fromUtf8("Ver en qué se va mi tiempo"));
    EXPECT_EQ(SetupTexts::aidSubtitle(FocusAid::timer, false),
              QStringLiteral("Set how long each session lasts."));
    EXPECT_NE(SetupTexts::privacyFootnote(true, false), SetupTexts::privacyFootnote(false, false));
}
