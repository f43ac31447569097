/*
 * Drives an AppModel on the harness's settable clock to check how focus sessions begin, pause,
 * finish and come back after a restart, and how the breath, the task line and the timer profiles
 * shape them. Preferences go in as JSON before the model starts, because starting is what reads
 * them. Time then moves in one of two ways: advance() lets due waits and heartbeats run, while
 * jump() moves the clock without a heartbeat noticing. Tests of a restored session first write a
 * checkpoint to a history file and then start a model on that file.
 */
#include "AppModelHarness.h"
#include "TemporaryFolder.h"

#include "BreathGuide.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ombrel {
namespace {

using test::AppModelHarness;

constexpr Date kStart = AppModelHarness::kStart;

// Taken from the guide itself, so the tests follow a change of its length. They do need more than
// 3 seconds: some advance by 3.0 first and then by kBreath - 3.0.
const double kBreath = BreathGuide::session().duration();

// Gives each test a started model with guidedStart on, so that startFocus() opens with a breath
// instead of a running timer.
class AppModelGuidedStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before start(), which reads the preferences; set later, the model would run
        // with the defaults.
        h.setPreferences(R"({"onboardingCompleted":true,"guidedStart":true})");
        h.start();
    }
    // Dereferences h.model, so it may be called only once SetUp() has started the harness.
    AppModel &model() { return *h.model; }

    AppModelHarness h;
};

TEST_F(AppModelGuidedStart, OneBreathThenTheSession)
{
    model().startFocus();
    EXPECT_EQ(model().breath(), kStart);
    EXPECT_EQ(model().timer().phase(), TimerPhase::ready);
    // Half a second short of the end the timer is still ready, which pins the start to the end of
    // the breath and not to some earlier heartbeat.
    h.advance(kBreath - 0.5);
    EXPECT_EQ(model().timer().phase(), TimerPhase::ready);
    h.advance(0.5);
    EXPECT_EQ(model().timer().phase(), TimerPhase::running);
    ASSERT_TRUE(model().timer().session());
    // The session is dated from the end of the breath, not from the call to startFocus(), so the
    // breath takes nothing from the focus time.
    EXPECT_EQ(model().timer().session()->startedAt, kStart + kBreath);
    EXPECT_EQ(model().breath(), std::nullopt);
}

// Calling startFocus() while a breath waits means "start now": the session is dated 3 seconds
// after kStart, where the second call was made.
TEST_F(AppModelGuidedStart, ASecondStartSkipsTheBreath)
{
    model().startFocus();
    h.advance(3.0);
    model().startFocus();
    EXPECT_EQ(model().breath(), std::nullopt);
    ASSERT_TRUE(model().timer().session());
    // Copied now because the session leaves the timer at endSession(); the id is compared with the
    // recorded session below.
    const Uuid started = model().timer().session()->id;
    EXPECT_EQ(model().timer().session()->startedAt, kStart + 3.0);
    // The first breath's wait ends now and must leave the running session alone.
    model().endSession();
    // The clock stands at kStart + 3 and the first wait was due at kStart + kBreath, so this
    // passes its due time. A wait that still acted would leave the timer running.
    h.advance(kBreath);
    EXPECT_EQ(model().timer().phase(), TimerPhase::ready);
    EXPECT_EQ(model().sessions().size(), 1u);
    EXPECT_EQ(model().sessions().front().id, started);
}

// Only focus is preceded by a breath. The break must also drop the breath already waiting, or the
// breath would stay on show beside a running timer.
TEST_F(AppModelGuidedStart, ABreakStartsAtOnceAndClearsTheBreath)
{
    model().startFocus();
    model().startSession(SessionKind::shortBreak);
    EXPECT_EQ(model().breath(), std::nullopt);
    EXPECT_EQ(model().timer().phase(), TimerPhase::running);
}

// A breath cancelled and begun again, with the clock set back so that both began at the same
// reading: the abandoned wait must not start the session before the new breath is over.
TEST_F(AppModelGuidedStart, ACancelledBreathNeverStartsTheSession)
{
    model().startFocus();
    h.advance(3.0);
    model().cancelBreath();
    EXPECT_EQ(model().breath(), std::nullopt);
    // Both breaths now report kStart as their beginning, so a wait that recognised its breath by
    // that date alone would take the second for its own.
    h.clock.value = kStart;
    model().startFocus();
    EXPECT_EQ(model().breath(), kStart);

    h.advance(kBreath - 3.0); // the first wait is over
    EXPECT_EQ(model().timer().phase(), TimerPhase::ready);
    EXPECT_EQ(model().breath(), kStart);
    // The second wait has used kBreath - 3 seconds so far, so these last 3 complete it and the
    // session starts.
    h.advance(3.0);
    EXPECT_EQ(model().timer().phase(), TimerPhase::running);
    EXPECT_EQ(model().breath(), std::nullopt);

    // Cancelled and not restarted: nothing starts.
    model().endSession();
    model().startFocus();
    model().cancelBreath();
    // Twice the breath's length outlasts the cancelled wait with room to spare, so a ready timer
    // here means that the wait did nothing.
    h.advance(2 * kBreath);
    EXPECT_EQ(model().timer().phase(), TimerPhase::ready);
}

// Waking is signalled as well, and a full breath then passes, to show that the breath is neither
// resumed nor begun again after sleep.
TEST_F(AppModelGuidedStart, SleepAbandonsTheBreath)
{
    model().startFocus();
    Q_EMIT h.sessionEvents.willSleep();
    EXPECT_EQ(model().breath(), std::nullopt);
    Q_EMIT h.sessionEvents.didWake();
    h.advance(kBreath);
    EXPECT_EQ(model().timer().phase(), TimerPhase::ready);
}

// The timer is rebuilt by a storage retry while a breath waits: the wait cannot start a
// session any more, but its breath still ends.
TEST(AppModelGuidedStartRecovery, AWaitThatCannotStartStillEndsItsBreath)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    {
        // The store lives in its own block so that it is closed before the model opens the same
        // file.
        HistoryStore store = platform::openHistoryFile(file);
        PomodoroEngine engine;
        // The two clocks agree: the date moves from kStart - 600 to kStart - 300 and the other
        // reading from 10 to 310. The snapshot therefore holds a focus session 300 seconds in.
        engine.start(SessionKind::focus, TimerConfiguration{}, kStart - 600, 10.0);
        store.checkpoint({}, {}, engine.snapshot(kStart - 300, 310.0), {});
    }
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"guidedStart":true})");
    h.historyStores.file = file;
    // Makes the history unreadable at start, so the model begins with a fresh, ready timer and
    // startFocus() can open a breath at all.
    h.historyStores.failure = "busy";
    AppModel &model = h.start();
    ASSERT_TRUE(model.collectionFailed());
    model.startFocus();
    ASSERT_TRUE(model.breath());

    h.historyStores.failure.reset();
    model.retryStorage();
    ASSERT_FALSE(model.collectionFailed());
    // The retry has read the checkpoint and put its unfinished session in the timer, paused. That
    // session now occupies the timer the breath was waiting for.
    ASSERT_EQ(model.timer().phase(), TimerPhase::paused);

    h.advance(kBreath);
    EXPECT_EQ(model.breath(), std::nullopt);
    // Still paused: the end of the breath must neither resume the restored session nor put a new
    // one in its place.
    EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
}

// A task keeps at most 80 characters as a reader counts them, after the white space around it is
// removed.
TEST(AppModelSessions, TheTaskLineIsTrimmedAndCutOnCharacterBoundaries)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString kept;
    };
    const QString hundred = QString(100, QLatin1Char('a'));
    // "e" with a combining acute accent is one character of two code points; a flag is one of
    // four code units.
    const QString accented = QStringLiteral("e\u0301");
    const QString flag = QStringLiteral("\U0001F1EA\U0001F1F8");
    // Counts differ from code units here: 81 accented letters take 162 units and keep 160, 90
    // flags take 360 and keep 320. A cut at 80 units would leave 40 letters or 20 flags. In the
    // first case, cutting before trimming would spend three places on spaces and keep 77 letters.
    const Case cases[] = {
        {"long", QStringLiteral("   ") + hundred + QStringLiteral("\n"), hundred.left(80)},
        {"accents", accented.repeated(81), accented.repeated(80)},
        {"flags", flag.repeated(90), flag.repeated(80)},
        {"short", QStringLiteral(" Write the report "), QStringLiteral("Write the report")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.setPreferences(R"({"onboardingCompleted":true,"taskEnabled":true})");
        AppModel &model = h.start();
        model.setTask(c.typed);
        model.startFocus();
        EXPECT_EQ(model.task(), c.kept);
        EXPECT_EQ(QString::fromStdString(model.preferences().task), c.kept);
        // Typing and starting together cost a single write, so the task is not saved a second time
        // by the start.
        EXPECT_EQ(h.defaults.writes, 1);
        EXPECT_EQ(model.timer().phase(), TimerPhase::running);
    }
}

// Starting a session compares the task with the stored one and skips the save when they are equal.
TEST(AppModelSessions, AnUnchangedTaskWritesNoSettings)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"taskEnabled":true,"task":"Read"})");
    AppModel &model = h.start();
    EXPECT_EQ(model.task(), QStringLiteral("Read"));
    model.startFocus();
    EXPECT_EQ(h.defaults.writes, 0);
}

// Losing the task text is no reason to refuse the session: the failure is reported, with the
// store's own reason at the end of the message, and the timer runs.
TEST(AppModelSessions, AFailedTaskSaveStillStartsTheSession)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"taskEnabled":true})");
    AppModel &model = h.start();
    h.defaults.writeFailure = "read-only file system";
    model.setTask(QStringLiteral("Plan"));
    model.startFocus();
    EXPECT_EQ(model.timer().phase(), TimerPhase::running);
    EXPECT_EQ(model.errorMessage(),
              QStringLiteral("Settings could not be saved. read-only file system"));
}

TEST(AppModelSessions, PauseAtThePlannedEndCompletesTheSession)
{
    AppModelHarness h;
    AppModel &model = h.start();
    model.startFocus();
    // 1500 seconds is the whole default plan. pause() has to notice this by itself, otherwise it
    // would hold a paused session with no time left.
    h.jump(1500.0); // the heartbeat has not seen the end yet
    model.pause();
    EXPECT_EQ(model.timer().phase(), TimerPhase::ready);
    ASSERT_EQ(model.sessions().size(), 1u);
    EXPECT_TRUE(model.sessions().front().completed);
    EXPECT_EQ(h.notifier.posted.size(), 1u);
}

TEST(AppModelSessions, ResumingARestoredSessionThatReachedItsPlanRecordsItFinished)
{
    // The last checkpoint was written at the very end of the plan, before the heartbeat saw it.
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    {
        HistoryStore store = platform::openHistoryFile(file);
        PomodoroEngine engine;
        engine.start(SessionKind::focus, TimerConfiguration{}, kStart - 1800, 10.0);
        // From 10 to 1510 on the second reading is 1500 seconds, the same as from kStart - 1800 to
        // kStart - 300, so the stored session has used its full plan without being marked as
        // completed.
        store.checkpoint({}, {}, engine.snapshot(kStart - 300, 1510.0), {});
    }
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true})");
    h.historyStores.file = file;
    AppModel &model = h.start();
    ASSERT_EQ(model.timer().phase(), TimerPhase::paused);
    const Uuid restored = model.timer().session()->id;
    // Counts the completed records of this id, so the step from 0 to 1 rules out both a lost
    // session and one recorded twice.
    const auto completedOnes = [&] {
        return std::count_if(model.sessions().begin(), model.sessions().end(), [&](const auto &s) {
            return s.id == restored && s.completed;
        });
    };
    ASSERT_EQ(completedOnes(), 0);

    model.resume();
    EXPECT_EQ(model.timer().phase(), TimerPhase::ready) << "nothing is left to run";
    ASSERT_EQ(completedOnes(), 1) << "the session is kept, not dropped";
    const auto found = std::find_if(model.sessions().begin(),
                                    model.sessions().end(),
                                    [&](const auto &s) { return s.id == restored; });
    // The 300 seconds between the checkpoint and this start are not added: the session ends with
    // the 1500 it had when it was stored.
    EXPECT_EQ(found->elapsed(), 1500.0);
    EXPECT_EQ(h.notifier.posted.size(), 1u);
}

TEST(AppModelSessions, EveryTimerChangeIsCheckpointed)
{
    AppModelHarness h;
    AppModel &model = h.start();
    model.startFocus();
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart);
    // A jump runs no heartbeat, so a checkpoint at the new time can come only from the pause,
    // resume or end that follows it.
    h.jump(5.0);
    model.pause();
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 5.0);
    h.jump(5.0);
    model.resume();
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 10.0);
    h.jump(5.0);
    model.endSession();
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 15.0);
    ASSERT_EQ(model.sessions().size(), 1u);
    EXPECT_FALSE(model.sessions().front().completed);
    // Of the 15 seconds since the start, the 5 between pause and resume do not count.
    EXPECT_DOUBLE_EQ(model.sessions().front().elapsed(), 10.0);
}

// Starts a model with plain defaults and no profiles, so each test counts from an empty list.
class AppModelProfiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.setPreferences(R"({"onboardingCompleted":true})");
        h.start();
    }
    FocusProfile profile(const std::string &name, double focus = 3000)
    {
        // The id is random on each call, so two profiles are distinct even under one name; saving
        // the same object again is what makes a replacement.
        return FocusProfile{Uuid::random(), name, TimerConfiguration(focus, 600, 1200)};
    }
    AppModel &model() { return *h.model; }

    AppModelHarness h;
};

TEST_F(AppModelProfiles, SavedTrimmedAndReplacedInPlace)
{
    FocusProfile first = profile("  Deep work \n");
    const FocusProfile second = profile("Reading");
    ASSERT_TRUE(model().saveProfile(first));
    ASSERT_TRUE(model().saveProfile(second));
    ASSERT_EQ(model().preferences().profiles.size(), 2u);
    EXPECT_EQ(model().preferences().profiles[0].name, "Deep work");

    // The id stays the same, so this save replaces entry 0 where it stands and does not move it
    // behind the second profile.
    first.name = "Deeper work";
    ASSERT_TRUE(model().saveProfile(first));
    ASSERT_EQ(model().preferences().profiles.size(), 2u);
    EXPECT_EQ(model().preferences().profiles[0].name, "Deeper work");
    EXPECT_EQ(model().preferences().profiles[1].id, second.id);
    // Stored as well: the next start reads the same.
    EXPECT_EQ(Preferences::load(h.defaults).profiles, model().preferences().profiles);
}

TEST_F(AppModelProfiles, AnInvalidProfileIsRefused)
{
    // A baseline rather than zero, to show that the three refusals write nothing and the one
    // accepted save writes once.
    const int writes = h.defaults.writes;
    for (const FocusProfile &bad :
         {profile(std::string(41, 'x')), profile("   "), profile("Ok", 0)}) {
        SCOPED_TRACE(bad.name);
        EXPECT_FALSE(model().saveProfile(bad));
        EXPECT_EQ(
            model().errorMessage(),
            QStringLiteral("Use a profile name of 1–40 characters and valid timer durations."));
    }
    // Forty characters is the longest name allowed, one fewer than the refused name above.
    EXPECT_TRUE(model().saveProfile(profile(std::string(40, 'x'))));
    EXPECT_EQ(h.defaults.writes, writes + 1);
}

TEST_F(AppModelProfiles, DeletingTheSelectedProfileFallsBackToTheCustomTimer)
{
    const FocusProfile kept = profile("Kept", 1200);
    const FocusProfile chosen = profile("Chosen", 2400);
    ASSERT_TRUE(model().saveProfile(kept));
    ASSERT_TRUE(model().saveProfile(chosen));
    // Both profiles are saved first, because preferences that select a missing profile are
    // refused.
    ASSERT_TRUE(
        model().updatePreferences([&](Preferences &p) { p.selectedProfileID = chosen.id; }));
    EXPECT_EQ(model().remainingSeconds(), 2400.0);

    ASSERT_TRUE(model().deleteProfile(chosen.id));
    // The selection is cleared in the same change as the profile, since a record still naming the
    // deleted id could not be saved.
    EXPECT_EQ(model().preferences().selectedProfileID, std::nullopt);
    ASSERT_EQ(model().preferences().profiles.size(), 1u);
    EXPECT_EQ(model().preferences().profiles.front().id, kept.id);
    model().startFocus();
    ASSERT_TRUE(model().timer().session());
    EXPECT_EQ(model().timer().session()->plannedDuration, 1500.0);
    EXPECT_EQ(model().timer().session()->profile, std::nullopt);

    // Deleting another profile leaves the selection alone.
    ASSERT_TRUE(model().updatePreferences([&](Preferences &p) { p.selectedProfileID = kept.id; }));
    // An id that no profile has: the deletion still reports success, and the selected profile is
    // untouched.
    ASSERT_TRUE(model().deleteProfile(Uuid::random()));
    EXPECT_EQ(model().preferences().selectedProfileID, kept.id);
}

} // namespace
} // namespace ombrel
