/*
 * Drives the application model second by second with faked clocks, windows, idle time, browsers
 * and session events, and checks what its heartbeat records, stores and reports. Wall clock and
 * awake time are separate values in the harness: advancing moves both and runs the model, a jump
 * moves them without a tick, and some tests set one alone to imitate sleep or a clock set back.
 * Results are read from the model and its diagnostics, and in the failed write test also from the
 * store file. The browser tests share a fixture that starts with a browser in front.
 */
#include "AppModelHarness.h"
#include "StartTracking.h"
#include "StoreFile.h"
#include "TemporaryFolder.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <numeric>

namespace ombrel {
namespace {

using test::AppModelHarness;

constexpr Date kStart = AppModelHarness::kStart;

const QString kFiles = QStringLiteral("org.gnome.Nautilus");

using test::startTracking;

// Adds the lengths up without merging, so a second covered by two intervals counts twice and the
// totals below also reveal double counting. The start value must be 0.0: with a plain 0 the
// running sum would be an int and lose its fractions.
double totalSeconds(const std::vector<ActivityInterval> &intervals)
{
    return std::accumulate(
        intervals.begin(), intervals.end(), 0.0, [](double sum, const ActivityInterval &i) {
            return sum + i.span.duration();
        });
}

TEST(AppModelHeartbeat, AFocusSessionEndsWithItsNotification)
{
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        AppModelHarness h;
        h.setPreferences(std::string(R"({"onboardingCompleted":true,"soundEnabled":)") +
                         (sound ? "true" : "false") + "}");
        AppModel &model = h.start();
        model.startFocus();
        // The preferences set no length, so the default focus of 1500 s applies: nothing may be
        // posted at 1499 s, and the next second ends the session.
        h.advance(1499.0);
        EXPECT_TRUE(h.notifier.posted.empty());
        h.advance(1.0);

        EXPECT_EQ(model.timer().phase(), TimerPhase::ready);
        ASSERT_FALSE(model.sessions().empty());
        const FocusSession &done = model.sessions().back();
        EXPECT_TRUE(done.completed);
        ASSERT_EQ(h.notifier.posted.size(), 1u);
        const auto &posted = h.notifier.posted.front();
        EXPECT_EQ(posted.title, QStringLiteral("Focus complete"));
        EXPECT_EQ(posted.body,
                  QStringLiteral("Ready for short break? Start it when you're ready."));
        // The notification carries the id of the session that ended, in upper case, so the two can
        // be matched.
        EXPECT_EQ(posted.identifier, QString::fromStdString(done.id.toString()));
        EXPECT_EQ(posted.identifier, posted.identifier.toUpper());
        EXPECT_EQ(posted.sound, sound);
        // Recorded at once: the finishing checkpoint wrote it.
        EXPECT_TRUE(model.diagnostics().pendingSessions().empty());
        EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 1500.0);
    }
}

TEST(AppModelHeartbeat, OnlyACompletedSessionOutsidePreviewNotifies)
{
    // A session ended by hand after 60 s is still listed, but as not completed, and so posts
    // nothing.
    AppModelHarness ended;
    AppModel &model = ended.start();
    model.startFocus();
    ended.advance(60.0);
    model.endSession();
    ASSERT_EQ(model.sessions().size(), 1u);
    EXPECT_FALSE(model.sessions().front().completed);
    EXPECT_TRUE(ended.notifier.posted.empty());

    // In preview the break runs its full 300 s and counts as completed, yet it stays silent:
    // completion alone is not enough for a notification.
    AppModelHarness preview;
    AppModel &previewModel = preview.start(false, {QStringLiteral("--preview")});
    previewModel.startSession(SessionKind::shortBreak);
    preview.advance(300.0);
    EXPECT_EQ(previewModel.timer().phase(), TimerPhase::ready);
    ASSERT_FALSE(previewModel.sessions().empty());
    EXPECT_TRUE(previewModel.sessions().back().completed);
    EXPECT_TRUE(preview.notifier.posted.empty());
}

// The checkpoint falls due by the wall clock; a clock set back counts as due at once, or no
// checkpoint would be written until the clock caught up again.
TEST(AppModelHeartbeat, CheckpointFallsDueAfterFifteenSecondsOrAClockSetBack)
{
    struct Case
    {
        const char *name;
        double step;
        bool written;
    };
    const Case cases[] = {
        {"14.9 s", 14.9, false},
        {"15.0 s", 15.0, true},
        {"set back an hour", -3600.0, true},
        {"set back a second", -1.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        AppModel &model = h.start();
        ASSERT_EQ(model.diagnostics().lastCheckpoint(), kStart);
        // The two clocks are moved apart on purpose. The awake time gains one second in each case,
        // so the different outcomes can come only from the wall clock's step.
        h.clock.value += c.step;
        h.uptime.value += 1.0;
        model.tick();
        EXPECT_EQ(model.diagnostics().lastCheckpoint(), c.written ? h.clock.value : kStart);
        if (c.written) {
            // From there the usual period holds again.
            h.jump(1.0);
            model.tick();
            // The last checkpoint was written before the jump of 1 s, so it now lies exactly one
            // second back. After a clock set back by an hour that is kStart - 3600 s, which shows
            // that the period is counted from the new, earlier time.
            EXPECT_EQ(model.diagnostics().lastCheckpoint(), h.clock.value - 1.0);
        }
    }
}

TEST(AppModelHeartbeat, PreviewTicksNeitherSampleNorCheckpoint)
{
    AppModelHarness h;
    // An application is in front, so an empty activity list at the end comes from the preview mode
    // and not from a lack of anything to record.
    h.windows.front = platform::RunningApplication{kFiles, QStringLiteral("Files"), 7};
    AppModel &model = h.start(false, {QStringLiteral("--preview")});
    h.advance(60.0);
    // The model's time still moves in preview. The 60 s are four checkpoint periods, and the last
    // checkpoint must nevertheless stay at the start.
    EXPECT_EQ(model.now(), kStart + 60.0);
    EXPECT_TRUE(model.diagnostics().unsavedActivity().empty());
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart);
    EXPECT_EQ(h.presentation.publishes, 0);
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Preview — sample data, tracking disabled"));
}

// A write that fails keeps everything in memory; the next good one writes exactly that.
TEST(AppModelHeartbeat, AFailedWriteLosesNoInterval)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    h.historyStores.file = file;
    AppModel &model = startTracking(h);
    h.advance(400.0); // some of it is older than the idle limit: stored for good
    model.startFocus();
    h.advance(20.0);

    test::refuseWrites(file);
    // A refused write is noticed at the next checkpoint, which falls due within 15 s, so fifteen
    // steps are enough. The loop stops in the very second of the failure, because that time is
    // needed below.
    for (int second = 0; second < 15 && !model.collectionFailed(); ++second)
        h.advance(1.0);
    ASSERT_TRUE(model.collectionFailed());
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->contains(QStringLiteral("disk is full")));
    const Date failedAt = model.now();
    // Taken right after the failure: the same total 30 s later proves both that nothing was
    // dropped and that nothing was added.
    const double inMemory = totalSeconds(model.diagnostics().unsavedActivity());
    EXPECT_GT(inMemory, 0.0);
    model.endSession(); // a session finished while the store is out is queued
    ASSERT_EQ(model.diagnostics().pendingSessions().size(), 1u);
    const Uuid ended = model.diagnostics().pendingSessions().front().id;
    h.advance(30.0); // nothing is recorded meanwhile
    EXPECT_EQ(totalSeconds(model.diagnostics().unsavedActivity()), inMemory);
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking stopped — storage error"));

    test::allowWrites(file);
    // The retry has to write the intervals kept in memory as well as the queued session before it
    // clears the error.
    model.retryStorage();
    EXPECT_FALSE(model.collectionFailed());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_TRUE(model.diagnostics().pendingSessions().empty());

    // The file is opened a second time, apart from the model, so the checks see what was really
    // written and not what the model remembers.
    HistoryStore reader = platform::openHistoryFile(file);
    const auto stored = reader.intervals(std::nullopt, true);
    // The recent part is stored as provisional records and also still held in memory, where an
    // idle sample may yet trim it.
    EXPECT_DOUBLE_EQ(totalSeconds(stored), failedAt - kStart)
        << "every second up to the failure is stored once";
    const auto sessions = reader.sessions(std::nullopt);
    // Counted instead of just found: a retry that wrote the queued session twice would give 2, and
    // a lost one 0.
    EXPECT_EQ(std::count_if(sessions.begin(),
                            sessions.end(),
                            [&](const FocusSession &s) { return s.id == ended; }),
              1);
}

TEST(AppModelHeartbeat, SleepPausesTheSessionAndIsNeverCounted)
{
    AppModelHarness h;
    AppModel &model = startTracking(h);
    model.startFocus();
    h.advance(100.0);

    // The model gets this signal while it can still write, so pausing the timer and draining the
    // activity must both be done when the signal returns.
    Q_EMIT h.sessionEvents.willSleep();
    EXPECT_TRUE(model.diagnostics().isSleeping());
    EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
    EXPECT_TRUE(model.diagnostics().unsavedActivity().empty())
        << "the final checkpoint drains everything";
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 100.0);

    // An hour asleep: the wall clock moves, the awake time does not, no heartbeat runs.
    h.clock.value += 3600.0;
    // Waking comes at kStart + 3700 s by the wall clock, with the awake time still at 100 s past
    // its start.
    Q_EMIT h.sessionEvents.didWake();
    EXPECT_FALSE(model.diagnostics().isSleeping());
    h.advance(10.0);

    EXPECT_EQ(model.timer().phase(), TimerPhase::paused) << "stays paused until resumed";
    ASSERT_TRUE(model.timer().session());
    EXPECT_DOUBLE_EQ(model.timer().elapsed(h.uptime.value), 100.0);
    const auto visible = model.visibleActivity();
    // 100 s before the sleep and 10 s after waking. Tracking resumes by itself, while the focus
    // session waits for the user.
    EXPECT_DOUBLE_EQ(totalSeconds(visible), 110.0);
    // An interval overlaps the sleep if it starts before the waking and ends after the falling
    // asleep. One that ends exactly at 100 s or starts exactly at 3700 s only touches it and
    // passes.
    for (const auto &i : visible)
        EXPECT_FALSE(i.span.start < kStart + 3700.0 && i.span.end > kStart + 100.0)
            << "nothing covers the sleep";
}

TEST(AppModelHeartbeat, ScreensAndSessionSwitchesStopTracking)
{
    struct Case
    {
        const char *name;
        // Pointers to the signals, so that one test body serves both pairs. Where they are used,
        // the parentheses around the object and the pointer are needed, since a call binds tighter
        // than the .* operator.
        void (platform::SessionEvents::*away)();
        void (platform::SessionEvents::*back)();
    };
    const Case cases[] = {
        {"screens",
         &platform::SessionEvents::screensDidSleep,
         &platform::SessionEvents::screensDidWake},
        {"session switch",
         &platform::SessionEvents::sessionDidResignActive,
         &platform::SessionEvents::sessionDidBecomeActive},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        AppModel &model = startTracking(h);
        model.startFocus();
        h.advance(30.0);
        Q_EMIT(h.sessionEvents.*c.away)();
        EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
        h.advance(60.0);
        EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking paused — computer inactive"));
        Q_EMIT(h.sessionEvents.*c.back)();
        h.advance(5.0);
        EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking Files"));
        // 30 s before and 5 s after; the 60 s away are left out although the heartbeat went on
        // running through them.
        EXPECT_DOUBLE_EQ(totalSeconds(model.visibleActivity()), 35.0);
    }
}

TEST(AppModelHeartbeat, IdleTimeIsCutFromTheOpenInterval)
{
    AppModelHarness h;
    AppModel &model = startTracking(h);
    const Date lastInput = kStart + 100.0;
    for (int second = 1; second <= 400; ++second) {
        // Set before the step, so that the tick sees the idle time that belongs to its second: 0
        // up to second 100, 299 at second 399 and 300 at second 400.
        h.idle.value = std::max(0.0, kStart + second - lastInput);
        h.advance(1.0);
        if (second == 399) {
            EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking Files")) << "idle 299 s";
        }
    }
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Idle — time excluded"));
    EXPECT_EQ(h.idle.lastThreshold, 300.0);
    // Reaching the limit cuts the interval back to the last input and not just from the limit on:
    // of 400 s, the 300 idle ones go and 100 remain.
    EXPECT_DOUBLE_EQ(totalSeconds(model.visibleActivity()), 100.0);
}

// The status line names the first condition that holds, in this order.
TEST(AppModelHeartbeat, TrackingStatusTakesTheFirstMatchingLine)
{
    struct Case
    {
        // Each case names just the conditions that hold; the others keep their defaults, which
        // together give plain tracking of the application in front.
        const char *expected;
        bool storeFails = false;
        bool trackingOff = false;
        bool unsupportedDesktop = false;
        bool needsLogOut = false;
        bool asleep = false;
        bool sessionAway = false;
        double idle = 0;
        bool nothingInFront = false;
        bool excluded = false;
        std::optional<std::string> domain{};
    };
    // Several cases set conditions that rank lower as well, to prove the order. With tracking off,
    // the screens asleep and 900 s idle, for example, the line still says that tracking is paused.
    // The idle limit is tested from both sides, with 299 and 300 s.
    const Case cases[] = {
        {.expected = "Tracking stopped — storage error",
         .storeFails = true,
         .trackingOff = true,
         .asleep = true},
        {.expected = "Tracking paused", .trackingOff = true, .asleep = true, .idle = 900},
        {.expected = "Tracking unavailable on this desktop", .unsupportedDesktop = true},
        {.expected = "Log out and back in once to start tracking",
         .unsupportedDesktop = true,
         .needsLogOut = true},
        {.expected = "Tracking paused",
         .trackingOff = true,
         .unsupportedDesktop = true,
         .needsLogOut = true},
        {.expected = "Tracking paused — computer inactive", .asleep = true, .idle = 900},
        {.expected = "Tracking paused — computer inactive", .sessionAway = true},
        {.expected = "Idle — time excluded", .idle = 300, .nothingInFront = true},
        {.expected = "Tracking Files", .idle = 299},
        {.expected = "Excluded activity", .nothingInFront = true},
        {.expected = "Excluded activity", .excluded = true},
        {.expected = "Tracking example.org", .domain = "example.org"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        AppModelHarness h;
        // The store and the desktop's abilities are set before the model starts; the conditions
        // further down change while it runs.
        if (c.storeFails)
            h.historyStores.failure = "locked";
        if (c.unsupportedDesktop)
            h.windows.caps = {};
        if (c.needsLogOut)
            h.windows.note = QStringLiteral("Log out and back in once to start tracking");
        AppModel &model =
            startTracking(h, c.domain ? R"(,"enabledBrowsers":["org.mozilla.firefox"])" : "");
        // A domain takes a full round: the browser comes to the front, a tick puts the question,
        // and the answer reaches the model once the events have run.
        if (c.domain) {
            h.windows.bringToFront(QStringLiteral("org.mozilla.firefox"),
                                   QStringLiteral("Firefox"));
            model.tick();
            h.browsers.answer({c.domain, QStringLiteral("Connected"), false});
            QCoreApplication::processEvents();
        }
        if (c.trackingOff)
            (void)model.updatePreferences([](Preferences &p) { p.trackingEnabled = false; });
        if (c.excluded)
            (void)model.updatePreferences([](Preferences &p) {
                p.rules.emplace_back(Uuid::random(),
                                     TrackingRule::Kind::app,
                                     "org.gnome.Nautilus",
                                     ActivityCategory::other,
                                     true);
            });
        if (c.asleep)
            Q_EMIT h.sessionEvents.screensDidSleep();
        if (c.sessionAway)
            Q_EMIT h.sessionEvents.sessionDidResignActive();
        // Clearing the window is not enough by itself; the signal tells the model that the front
        // has changed.
        if (c.nothingInFront) {
            h.windows.front.reset();
            Q_EMIT h.windows.applicationActivated();
        }
        h.idle.value = c.idle;
        // Takes one sample directly, after all conditions are in place, without moving the clock.
        model.sample();
        EXPECT_EQ(model.trackingStatus(), QString::fromUtf8(c.expected));
    }
}

// GoogleTest builds a new fixture for each test, so questions, answers and denials don't carry
// over from one test to the next.
class AppModelBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startTracking(h, R"(,"enabledBrowsers":["org.mozilla.firefox","org.chromium.Chromium"])");
        // The desktop reports this id, while the preference and the question use
        // org.mozilla.firefox: the model has to match the two names.
        bringToFront("firefox-esr");
    }
    void bringToFront(const char *id)
    {
        h.windows.bringToFront(QString::fromUtf8(id), QString::fromUtf8(id));
    }
    // Answers the open question; a null domain stands for a browser that named no site. The events
    // are run here so that the callers can check the model at once.
    void answer(const char *domain, bool denied = false)
    {
        h.browsers.answer({domain ? std::optional<std::string>(domain) : std::nullopt,
                           denied ? QStringLiteral("Permission denied — app time only")
                                  : QStringLiteral("Connected"),
                           denied});
        QCoreApplication::processEvents();
    }
    // Valid once SetUp has started the model; before that there is nothing to refer to.
    AppModel &model() { return *h.model; }

    AppModelHarness h;
};

TEST_F(AppModelBrowser, AsksAtMostEveryTwoSecondsAndOneAtATime)
{
    model().tick();
    ASSERT_EQ(h.browsers.questions.size(), 1u);
    EXPECT_EQ(h.browsers.questions.front().bundleID, QStringLiteral("org.mozilla.firefox"));
    model().tick();
    EXPECT_EQ(h.browsers.questions.size(), 1u) << "one question at a time";
    answer("example.org");
    EXPECT_EQ(model().browserStatus().value(QStringLiteral("org.mozilla.firefox")),
              QStringLiteral("Connected"));
    EXPECT_EQ(model().diagnostics().capture().domain, "example.org");

    // The wait counts from the last question: nothing at 1.9 s, and the further 0.1 s makes the 2
    // s full.
    h.jump(1.9);
    model().tick();
    EXPECT_TRUE(h.browsers.questions.empty()) << "1.9 s after the last question";
    h.jump(0.1);
    model().tick();
    EXPECT_EQ(h.browsers.questions.size(), 1u);
    answer("example.org");

    // A clock set back still lets the next question through.
    h.clock.value -= 3600.0;
    // Only 1 s has really passed, less than the usual wait. Without an exception for a clock that
    // runs backwards, the browser would not be asked again for about an hour.
    h.uptime.value += 1.0;
    model().tick();
    EXPECT_EQ(h.browsers.questions.size(), 1u);
}

TEST_F(AppModelBrowser, ASwitchToAnotherBrowserIsDueAtOnce)
{
    model().tick();
    answer("example.org");
    bringToFront("chromium");
    // Half a second would be too soon for the same browser; the limit does not hold back the first
    // question to another one.
    h.jump(0.5);
    model().tick();
    ASSERT_EQ(h.browsers.questions.size(), 1u);
    EXPECT_EQ(h.browsers.questions.front().bundleID, QStringLiteral("org.chromium.Chromium"));
}

TEST_F(AppModelBrowser, ALateAnswerIsDropped)
{
    model().tick();
    ASSERT_EQ(h.browsers.questions.size(), 1u);
    bringToFront("org.gnome.Nautilus"); // the user moved on before the browser answered
    answer("late.example");
    // The status is dropped along with the domain. The seconds that follow make sure that the late
    // domain doesn't turn up in the recorded activity either.
    EXPECT_FALSE(model().browserStatus().contains(QStringLiteral("org.mozilla.firefox")));
    h.advance(3.0);
    for (const auto &i : model().visibleActivity())
        EXPECT_NE(i.identity->domain, "late.example");
}

TEST_F(AppModelBrowser, ADeniedBrowserIsNotAskedAgain)
{
    model().tick();
    answer(nullptr, true);
    EXPECT_EQ(model().browserStatus().value(QStringLiteral("org.mozilla.firefox")),
              QStringLiteral("Permission denied — app time only"));
    // Long enough for five questions at the usual pace of one in 2 s.
    h.advance(10.0);
    EXPECT_TRUE(h.browsers.questions.empty());
}

} // namespace
} // namespace ombrel
