/*
 * Drives an AppBlocker against a fake window system, recording panels and a hand-moved clock, and
 * checks what it hides, covers and brings back during a focus session. A test starts the model,
 * then the blocker, sets the blocking list and begins focus. From there the blocker reacts to
 * activation signals and to heartbeats that fire as time is advanced. Results are read from the
 * lists the fakes keep, from the blocker's covered application and gate, and from the timer phase.
 * Events are processed after each trigger, before the results are checked.
 */
#include "AppModelHarness.h"
#include "FakePausePanels.h"

#include "services/AppBlocker.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace ombrel {
using namespace Qt::StringLiterals;
namespace {

using test::AppModelHarness;
using test::FakePausePanels;

// The game and the chat are the applications that get listed for blocking. The editor is never
// listed and stands for harmless work in front.
const QString kGame = QStringLiteral("org.example.Game");
const QString kChat = QStringLiteral("org.example.Chat");
const QString kEditor = QStringLiteral("org.example.Editor");

// The id doubles as the display name and the process id is always 100, so only the id tells these
// applications apart.
platform::RunningApplication running(const QString &id)
{
    return {id, id, 100};
}

class AppBlockerTest : public ::testing::Test
{
protected:
    // The model is not started here, because some tests need a development run or other launch
    // arguments. Preferences and the fake desktop are set first, so they are in place when
    // startModel() runs.
    void SetUp() override
    {
        h.setPreferences(R"({"onboardingCompleted":true})");
        h.windows.running = {running(kGame), running(kChat), running(kEditor)};
        h.windows.front = running(kEditor);
    }

    AppModel &startModel(bool development = false, const QStringList &arguments = {})
    {
        h.start(development, arguments);
        // The blocker is built only after the harness has started, since start() needs the
        // finished model.
        blocker = std::make_unique<AppBlocker>(h.windows, h.scheduler, &panels);
        blocker->start(*h.model);
        QCoreApplication::processEvents();
        return *h.model;
    }

    // Call this after startModel(), as it writes through the live model. The list is moved into
    // the preferences, so the callback is good for a single run. A failed assertion leaves only
    // this helper, not the calling test.
    void block(std::vector<BlockedApp> apps, bool enabled = true)
    {
        ASSERT_TRUE(h.model->updatePreferences([&](Preferences &p) {
            p.blocking.enabled = enabled;
            p.blocking.apps = std::move(apps);
        }));
        QCoreApplication::processEvents();
    }

    // The hiding is expected once the pending events have run, so callers may inspect the hidden
    // list as soon as this returns.
    void startFocus()
    {
        h.model->startFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(h.model->timer().phase(), TimerPhase::running);
    }

    // Moves time in small steps, so that every heartbeat is seen at its own moment.
    void walk(double seconds)
    {
        constexpr double step = 0.05;
        // Adding 0.05 repeatedly gathers rounding errors. The 1e-9 margin stops a sum that falls a
        // hair short of the target from causing an extra tiny step, and the minimum trims the last
        // step when the span is no multiple of 0.05. walk(1.15) thus makes 23 steps.
        for (double done = 0; done + 1e-9 < seconds; done += step)
            h.advance(std::min(step, seconds - done));
    }

    void bringToFront(const QString &id)
    {
        h.windows.bringToFront(id, id);
        QCoreApplication::processEvents();
    }

    [[nodiscard]] long hiddenCount(const QString &id) const
    {
        return std::count(h.windows.hidden.begin(), h.windows.hidden.end(), id);
    }

    // A focus session pausing the game and the chat has begun and its quiet time is over.
    void guarding()
    {
        // The editor from SetUp() stays in front throughout, so no panel has been opened when this
        // returns.
        startModel();
        block({{kGame.toStdString(), "Game"}, {kChat.toStdString(), "Chat"}});
        startFocus();
        walk(1.3);
        // Drops the hides made at the start of the session, so that tests see only those caused by
        // their own steps.
        h.windows.hidden.clear();
    }

    // Declaration order matters: the blocker holds on to the harness's fakes and the panels, and
    // as the last member it is destroyed first.
    AppModelHarness h;
    FakePausePanels panels;
    std::unique_ptr<AppBlocker> blocker;
};

TEST_F(AppBlockerTest, HidesTheListedApplicationsWhenFocusBeginsAndOnlyThen)
{
    startModel();
    block({{kGame.toStdString(), "Game"}, {kChat.toStdString(), "Chat"}});
    EXPECT_TRUE(h.windows.hidden.empty()) << "no session runs yet";

    startFocus();
    // The comparison is exact: both listed applications once each, in this order, and the running
    // but unlisted editor not at all.
    EXPECT_EQ(h.windows.hidden, (std::vector<QString>{kGame, kChat}));

    // Cleared before the pause, so the expectation below spans both steps: pausing adds no hide
    // and resuming adds exactly two.
    h.windows.hidden.clear();
    h.model->pause();
    QCoreApplication::processEvents();
    h.model->resume();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.windows.hidden, (std::vector<QString>{kGame, kChat}))
        << "resuming the session pauses the applications again";
    EXPECT_TRUE(h.windows.unhidden.empty()) << "pausing the session brings nothing back";
}

TEST_F(AppBlockerTest, AnEmptyOrDisabledListNeverHidesAnything)
{
    struct Case
    {
        const char *name;
        std::vector<BlockedApp> apps;
        bool enabled;
    };
    const Case cases[] = {
        {"enabled, empty", {}, true},
        {"disabled, with apps", {{kGame.toStdString(), "Game"}}, false},
    };
    startModel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        block(c.apps, c.enabled);
        startFocus();
        h.windows.front = running(kGame);
        bringToFront(kGame);
        // Two seconds outlast the quiet time, so a cover raised by a heartbeat would show up as
        // well as one raised by the activation.
        walk(2.0);
        EXPECT_TRUE(h.windows.hidden.empty());
        EXPECT_TRUE(panels.panels.empty());
        // Ends the session so that the next case begins a new one under its own list.
        h.model->endSession();
        QCoreApplication::processEvents();
    }
}

TEST_F(AppBlockerTest, AListedApplicationInFrontIsCoveredOnlyAfterTheQuietTime)
{
    startModel();
    block({{kGame.toStdString(), "Game"}});
    // Only the reported front application is set and no activation is sent, so the later cover has
    // to come from a heartbeat.
    h.windows.front = running(kGame);
    startFocus();
    EXPECT_EQ(hiddenCount(kGame), 1);

    // The game is still reported in front while it hides; the heartbeat must leave it be.
    walk(1.15);
    EXPECT_TRUE(panels.panels.empty());
    // This reaches 2.15 s after the start of focus, beyond the quiet time that still held at 1.15
    // s.
    walk(1.0);
    ASSERT_EQ(panels.panels.size(), 1u);
    ASSERT_TRUE(blocker->covered());
    EXPECT_EQ(blocker->covered()->id, kGame.toStdString());
}

TEST_F(AppBlockerTest, CoversAnActivatedListedApplication)
{
    guarding();
    // Created after guarding(), so the count covers this one activation and not the setup.
    QSignalSpy coveredChanged(blocker.get(), &AppBlocker::coveredChanged);
    // A second monitor to the right of a 1440 wide one. The panel must take this rectangle from
    // the host and not a default.
    panels.screen = QRect(1440, 0, 1920, 1080);

    bringToFront(kGame);

    ASSERT_TRUE(blocker->covered());
    EXPECT_EQ(*blocker->covered(), (BlockedApp{kGame.toStdString(), "Game"}));
    EXPECT_EQ(coveredChanged.count(), 1);
    EXPECT_EQ(panels.screensAskedFor, std::vector<QString>{kGame});
    ASSERT_EQ(panels.panels.size(), 1u);
    // A shared record, readable even after the blocker has let go of its window.
    const auto panel = panels.last();
    EXPECT_EQ(panel->screen, QRect(1440, 0, 1920, 1080));
    EXPECT_EQ(panel->calls, (std::vector<QString>{u"fade 1 0.28"_s, u"key"_s}));
    // Covering one application hides the whole list again, not just the one that came forward.
    EXPECT_EQ(h.windows.hidden, (std::vector<QString>{kGame, kChat}));

    // Made key again at 0.25 s and at the settling time, and no more.
    walk(0.2);
    EXPECT_EQ(panel->keys(), 1);
    walk(0.1);
    EXPECT_EQ(panel->keys(), 2);
    // The counts are taken 0.2, 0.3, 1.3 and 4.3 s after the cover. The third request falls
    // between 0.3 and 1.3 s, and the last three seconds must add none.
    walk(1.0);
    EXPECT_EQ(panel->keys(), 3);
    walk(3.0);
    EXPECT_EQ(panel->keys(), 3);
    EXPECT_FALSE(panel->closed);
}

TEST_F(AppBlockerTest, HoldsWithinTheSettlingTimeAndUncoversAfterIt)
{
    guarding();
    bringToFront(kGame);
    const auto panel = panels.last();
    ASSERT_TRUE(panel);

    // Hiding the game brings another application forward at once: the cover stays.
    walk(0.5);
    // Compared with a count taken just before, because the panel also takes the keyboard at set
    // times and a fixed number would tie this test to them.
    const int keysBefore = panel->keys();
    h.windows.front = running(kEditor);
    bringToFront(kEditor);
    EXPECT_EQ(panel->keys(), keysBefore + 1);
    EXPECT_TRUE(blocker->isPanelOpen());

    // Now 1.5 s after the cover, so the settling time is over and the same activation that was
    // held off before takes the panel away.
    walk(1.0);
    bringToFront(kEditor);
    EXPECT_FALSE(blocker->isPanelOpen());
    EXPECT_EQ(panel->calls.back(), QStringLiteral("fade 0 0.24"));
    ASSERT_TRUE(blocker->covered()) << "covered stays set while the panel fades";

    // The fade lasts 0.24 s. At 0.2 s the panel must still exist, at 0.3 s it must be closed and
    // the cover cleared.
    walk(0.2);
    EXPECT_FALSE(panel->closed);
    walk(0.1);
    EXPECT_TRUE(panel->closed);
    EXPECT_FALSE(blocker->covered());
}

TEST_F(AppBlockerTest, OurOwnWindowsComingForwardNeverCount)
{
    guarding();
    bringToFront(kGame);
    // Goes past the settling time first. Within it any other application would be held off too,
    // and the test would prove nothing about our own windows.
    walk(2.0);

    struct Case
    {
        const char *name;
        platform::RunningApplication own;
    };
    // Each case matches on one mark alone: our process id under a foreign application id, then our
    // application id under a foreign process id. Either must be enough.
    const Case cases[] = {
        {"our pid", {kEditor, QStringLiteral("Editor"), QCoreApplication::applicationPid()}},
        {"our id", {QString::fromLatin1(AppBlocker::kOwnId), QStringLiteral("Tarvel Focus"), 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        h.windows.front = c.own;
        // The signal carries no application, so the front one has to be set before it is emitted.
        Q_EMIT h.windows.applicationActivated();
        QCoreApplication::processEvents();
        walk(1.0);
        EXPECT_TRUE(blocker->isPanelOpen());
        ASSERT_TRUE(blocker->covered());
    }
}

TEST_F(AppBlockerTest, ASecondListedApplicationSwitchesTheCoverInTheSamePanel)
{
    guarding();
    bringToFront(kGame);
    walk(0.5);
    bringToFront(kChat);
    // Still one panel in total: the cover changes its application without opening a second window.
    EXPECT_EQ(panels.panels.size(), 1u);
    ASSERT_TRUE(blocker->covered());
    EXPECT_EQ(blocker->covered()->id, kChat.toStdString());
}

// One way for a session to stop pausing applications. The action is a plain function pointer, so
// the lambdas in the table capture nothing and receive the harness as an argument.
struct StopCase
{
    const char *name;
    void (*stop)(AppModelHarness &);
};

const StopCase kStops[] = {
    {"paused",
     [](AppModelHarness &h) {
         h.model->pause();
     }},
    {"ended",
     [](AppModelHarness &h) {
         h.model->endSession();
     }},
    {"pausing switched off",
     [](AppModelHarness &h) {
         EXPECT_TRUE(
             h.model->updatePreferences([](Preferences &p) { p.blocking.enabled = false; }));
     }},
    {"completed, a break follows",
     [](AppModelHarness &h) {
         // One jump to a second past the end of the session, which lets the timer complete by
         // itself.
         h.advance(h.model->remainingSeconds() + 1);
     }},
};

class AppBlockerStops : public AppBlockerTest, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(AppBlockerStops, TheSessionNoLongerPausingRemovesThePanel)
{
    guarding();
    bringToFront(kGame);
    ASSERT_TRUE(blocker->isPanelOpen());
    GetParam().stop(h);
    QCoreApplication::processEvents();
    EXPECT_FALSE(blocker->isPanelOpen());
    // The gate lets go at once, while covered() is cleared only when the fade has ended, hence the
    // 0.3 s walk before that check.
    EXPECT_FALSE(blocker->gate().app());
    walk(0.3);
    EXPECT_TRUE(panels.last()->closed);
    EXPECT_FALSE(blocker->covered());
    EXPECT_TRUE(h.windows.unhidden.empty()) << "hidden applications stay hidden";
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AppBlockerStops, ::testing::ValuesIn(kStops), [](const auto &param) {
        std::string name = param.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "completed, a
        // break follows" becomes "completed__a_break_follows".
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(AppBlockerTest, BackToTheSessionHidesAgainAndStaysQuiet)
{
    guarding();
    bringToFront(kGame);
    walk(2.0);
    // Forgets the hides made when the cover came up, so the next check sees only those made by
    // resume().
    h.windows.hidden.clear();

    blocker->resume();
    EXPECT_EQ(h.windows.hidden, (std::vector<QString>{kGame, kChat}));
    EXPECT_FALSE(blocker->isPanelOpen());
    EXPECT_FALSE(blocker->gate().app());
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running) << "the session keeps running";

    // Iconifying takes a moment: the game is still reported in front at the next heartbeats.
    walk(1.15);
    EXPECT_EQ(panels.panels.size(), 1u) << "the panel must not come straight back";
    EXPECT_TRUE(panels.last()->closed);
    EXPECT_FALSE(blocker->covered());

    // A real return of the game is covered again, quiet time or not.
    bringToFront(kGame);
    // The count includes closed panels, so two means that a fresh one was opened after the first
    // had gone.
    EXPECT_EQ(panels.panels.size(), 2u);
}

TEST_F(AppBlockerTest, OpenAnywayPausesTheSessionAndBringsTheApplicationBack)
{
    guarding();
    bringToFront(kGame);
    walk(0.5);

    blocker->openAnyway();
    // The pause is what keeps the game open: with the session still running, its return to the
    // front would be covered again.
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::paused);
    EXPECT_FALSE(blocker->isPanelOpen());
    EXPECT_EQ(h.windows.unhidden, std::vector<QString>{kGame});
    EXPECT_EQ(h.windows.activated, std::vector<QString>{kGame}) << "running: brought forward";
    EXPECT_TRUE(h.windows.opened.empty()) << "a running application is not launched again";

    // The game now in front is left alone; the chat stays hidden until the user opens it.
    h.windows.hidden.clear();
    bringToFront(kGame);
    walk(2.0);
    EXPECT_EQ(panels.panels.size(), 1u);
    EXPECT_TRUE(panels.last()->closed);
    EXPECT_FALSE(blocker->covered());
    EXPECT_TRUE(h.windows.hidden.empty());
    EXPECT_EQ(h.windows.unhidden, std::vector<QString>{kGame});
}

TEST_F(AppBlockerTest, OpenAnywayLaunchesAnApplicationThatNoLongerRuns)
{
    guarding();
    bringToFront(kGame);
    // The game has quit while covered, so there is nothing to activate and a launch is the only
    // way to open it. That launch is made to fail.
    h.windows.running = {running(kEditor)};
    h.windows.openSucceeds = false;

    blocker->openAnyway();
    // The fake lists the request even though it fails, so this proves the attempt and not a
    // success.
    EXPECT_EQ(h.windows.opened, std::vector<QString>{kGame});
    EXPECT_TRUE(h.windows.activated.empty());
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::paused) << "paused even when nothing opened";
}

// Without a cover there is no application to open, and the session must not be paused by the call
// either.
TEST_F(AppBlockerTest, OpenAnywayWithNothingCoveredDoesNothing)
{
    guarding();
    blocker->openAnyway();
    EXPECT_EQ(h.model->timer().phase(), TimerPhase::running);
    EXPECT_TRUE(h.windows.unhidden.empty());
    EXPECT_TRUE(h.windows.opened.empty());
}

TEST_F(AppBlockerTest, WithoutAScreenTheApplicationsAreHiddenAndNothingStaysCovered)
{
    guarding();
    // The host now answers that there is no screen. Hiding must go on without a panel, and
    // covered() must not stay set, as no panel would be there to clear it.
    panels.screen.reset();
    bringToFront(kGame);
    EXPECT_TRUE(panels.panels.empty());
    EXPECT_FALSE(blocker->covered());
    EXPECT_EQ(h.windows.hidden, (std::vector<QString>{kGame, kChat}));
}

TEST_F(AppBlockerTest, ACoverDuringTheFadeOpensAFreshPanelThatTheOldFadeLeavesAlone)
{
    guarding();
    bringToFront(kGame);
    walk(2.0);
    blocker->resume();
    // Fetched before the chat is covered, because last() returns the newer panel from then on.
    const auto first = panels.last();
    walk(0.1);

    bringToFront(kChat);
    ASSERT_EQ(panels.panels.size(), 2u);
    const auto second = panels.last();
    // Now 0.3 s after resume(), so the first fade of 0.24 s has run out. Its end must close its
    // own panel only and leave the chat's cover in place.
    walk(0.2);
    EXPECT_TRUE(first->closed);
    EXPECT_FALSE(second->closed);
    ASSERT_TRUE(blocker->covered());
    EXPECT_EQ(blocker->covered()->id, kChat.toStdString());
    EXPECT_TRUE(blocker->isPanelOpen());
}

TEST_F(AppBlockerTest, APreviewLaunchNeverPausesAnything)
{
    // The first argument is the program name, as on a real command line.
    startModel(false, {QStringLiteral("ombrel"), QStringLiteral("--preview")});
    ASSERT_TRUE(h.model->preview());
    // startModel() did call start(), yet the blocker declined. The rest repeats the steps that
    // would otherwise hide and cover the game.
    EXPECT_FALSE(blocker->isStarted());
    block({{kGame.toStdString(), "Game"}});
    startFocus();
    h.windows.front = running(kGame);
    bringToFront(kGame);
    walk(2.0);
    EXPECT_TRUE(h.windows.hidden.empty());
    EXPECT_TRUE(panels.panels.empty());
    EXPECT_FALSE(blocker->covered());
}

TEST_F(AppBlockerTest, ADevelopmentRunPausesAsUsual)
{
    startModel(true);
    // The counterpart to the preview launch: the development flag alone does not keep the blocker
    // from starting.
    ASSERT_TRUE(blocker->isStarted());
    block({{kGame.toStdString(), "Game"}});
    startFocus();
    EXPECT_EQ(h.windows.hidden, std::vector<QString>{kGame});
}

TEST_F(AppBlockerTest, AGoneModelLeavesEveryOperationQuiet)
{
    guarding();
    bringToFront(kGame);
    walk(2.0);
    // The model is destroyed while the panel is up and the blocker lives on. Neither a button
    // action nor a window signal may then reach for the model.
    h.model.reset();
    blocker->openAnyway();
    Q_EMIT h.windows.applicationActivated();
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.windows.unhidden.empty());
    EXPECT_TRUE(h.windows.opened.empty());
}

} // namespace
} // namespace ombrel
