#include "PomodoroEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

constexpr Date kStart = 800'000'000; // wall-clock date at which the first session starts
const TimerConfiguration kStandard;  // 1500 / 300 / 900

// What an operation can change, to show that one left the engine alone.
std::string fingerprint(const PomodoroEngine &engine, double monotonic)
{
    std::string text = std::string(rawValue(engine.phase())) + " " +
                       std::to_string(engine.completedFocusCount()) + " " +
                       std::string(rawValue(engine.nextKind())) + " " +
                       std::to_string(engine.elapsed(monotonic)) + " ";
    if (engine.session())
        text += json::dump(engine.session()->toJson());
    return text;
}

// Runs one session of the next kind to its plan and returns it.
FocusSession completeNext(PomodoroEngine &engine, Date &wall, double &mono)
{
    engine.start(std::nullopt, kStandard, wall, mono);
    const double planned = engine.session()->plannedDuration;
    wall += planned;
    mono += planned;
    auto finished = engine.tick(wall, mono);
    EXPECT_TRUE(finished && finished->completed);
    return finished.value_or(FocusSession());
}

// A focus engine started at kStart, monotonic 100, then snapshotted at monotonic
// 100 + `ran` and restored, as the store would do after a quit.
PomodoroEngine restoredAfter(double ran, std::int64_t count = 0)
{
    TimerSnapshot base;
    base.completedFocusCount = count;
    PomodoroEngine engine(base);
    engine.start(SessionKind::focus, kStandard, kStart, 100);
    const TimerSnapshot stored = engine.snapshot(kStart + ran, 100 + ran);
    return PomodoroEngine(TimerSnapshot::fromJson(json::parse(json::dump(stored.toJson()))));
}

} // namespace

TEST(PomodoroEngine, FinishesExactlyAtThePlanHoweverLateTheTick)
{
    struct Case
    {
        double mono;
        Date wall;
        bool finishes;
    };
    // Started at monotonic 100 with a 1500 s plan. The wall dates of the late ticks lie far
    // from start + 1500 on purpose: the session must end where the plan ran out.
    const Case cases[] = {
        {1599.9, kStart + 1499.9, false},
        {1600, kStart + 1500, true},
        {1605, kStart + 1505, true},
        {4000, kStart + 90'000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mono);
        PomodoroEngine engine;
        engine.start(std::nullopt, kStandard, kStart, 100);
        EXPECT_GE(engine.remaining(c.mono, kStandard), 0);
        auto finished = engine.tick(c.wall, c.mono);
        ASSERT_EQ(finished.has_value(), c.finishes);
        if (!c.finishes) {
            EXPECT_EQ(engine.phase(), TimerPhase::running);
            EXPECT_NEAR(engine.remaining(c.mono, kStandard), 0.1, 1e-9);
            continue;
        }
        EXPECT_TRUE(finished->completed);
        ASSERT_EQ(finished->segments.size(), 1u);
        EXPECT_EQ(finished->segments[0], TimeSpan(kStart, kStart + 1500));
        EXPECT_EQ(finished->endedAt, kStart + 1500);
        EXPECT_EQ(engine.phase(), TimerPhase::ready);
        EXPECT_EQ(engine.session(), std::nullopt);
        EXPECT_EQ(engine.completedFocusCount(), 1);
        EXPECT_EQ(engine.nextKind(), SessionKind::shortBreak);
        // Ready again: the timer shows the next kind's configured length.
        EXPECT_EQ(engine.remaining(c.mono, kStandard), 300);
    }
}

TEST(PomodoroEngine, PauseAndResumeCountOnlyTheRunningTime)
{
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kStandard, kStart, 100);
    EXPECT_EQ(engine.pause(kStart + 400, 500), std::nullopt);
    EXPECT_EQ(engine.phase(), TimerPhase::paused);
    EXPECT_EQ(engine.elapsed(100'000), 400); // a paused session does not run on

    // Ten minutes later on the wall clock, but the computer slept for most of them.
    EXPECT_EQ(engine.resume(kStart + 1000, 530), std::nullopt);
    EXPECT_EQ(engine.phase(), TimerPhase::running);
    EXPECT_EQ(engine.tick(kStart + 2099, 1629), std::nullopt);
    auto finished = engine.tick(kStart + 2100, 1630);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->segments,
              (std::vector<TimeSpan>{{kStart, kStart + 400}, {kStart + 1000, kStart + 2100}}));
    EXPECT_EQ(finished->elapsed(), 1500);
    EXPECT_EQ(finished->endedAt, kStart + 2100);
}

TEST(PomodoroEngine, WallClockChangesNeitherStretchNorShrinkASession)
{
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kStandard, kStart, 0);
    // The clock is set back an hour during the session.
    EXPECT_EQ(engine.tick(kStart - 3600 + 1499, 1499), std::nullopt);
    auto finished = engine.tick(kStart - 3600 + 1500, 1500);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->segments, (std::vector<TimeSpan>{{kStart, kStart + 1500}}));
    EXPECT_EQ(finished->endedAt, kStart + 1500);
}

TEST(PomodoroEngine, MonotonicReadingsGoingBackwardsAddNothing)
{
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kStandard, kStart, 1000);
    EXPECT_EQ(engine.elapsed(900), 0);
    EXPECT_EQ(engine.remaining(900, kStandard), 1500);
    EXPECT_EQ(engine.tick(kStart + 5, 900), std::nullopt);
    EXPECT_TRUE(engine.snapshot(kStart + 5, 900).session->segments.empty());
    EXPECT_EQ(engine.pause(kStart + 5, 900), std::nullopt);
    EXPECT_EQ(engine.phase(), TimerPhase::paused);
    EXPECT_TRUE(engine.session()->segments.empty()); // a zero-length segment is not kept

    ASSERT_EQ(engine.resume(kStart + 10, 2000), std::nullopt);
    EXPECT_EQ(engine.tick(kStart + 20, 1990), std::nullopt);
    EXPECT_EQ(engine.elapsed(1990), 0);
    EXPECT_EQ(engine.elapsed(2100), 100);
}

TEST(PomodoroEngine, EndingEarly)
{
    struct Case
    {
        const char *name;
        bool pauseFirst;
        Date endWall; // the wall clock at `end`; the session ran 300 s when it ends
        Date expectedEnd;
    };
    const Case cases[] = {
        {"running", false, kStart + 300, kStart + 300},
        {"paused, ended later", true, kStart + 7200, kStart + 7200},
        // The clock was set back: the session never ends before what it ran.
        {"running, clock set back", false, kStart - 1000, kStart + 300},
        {"paused, clock set back", true, kStart + 10, kStart + 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TimerSnapshot base;
        base.completedFocusCount = 1;
        base.nextKind = SessionKind::shortBreak;
        PomodoroEngine engine(base);
        engine.start(SessionKind::focus, kStandard, kStart, 0);
        if (c.pauseFirst) {
            ASSERT_EQ(engine.pause(kStart + 300, 300), std::nullopt);
        }
        auto ended = engine.end(c.endWall, 300);
        ASSERT_TRUE(ended);
        EXPECT_FALSE(ended->completed);
        EXPECT_EQ(ended->segments, (std::vector<TimeSpan>{{kStart, kStart + 300}}));
        EXPECT_EQ(ended->endedAt, c.expectedEnd);
        EXPECT_EQ(engine.phase(), TimerPhase::ready);
        EXPECT_EQ(engine.completedFocusCount(), 1);
        EXPECT_EQ(engine.nextKind(), SessionKind::focus);
    }

    // Ended at once, with the clock already set back before the start: no segment, and the end
    // is not before the start.
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kStandard, kStart, 50);
    auto ended = engine.end(kStart - 10, 50);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->segments.empty());
    EXPECT_EQ(ended->endedAt, kStart);
}

TEST(PomodoroEngine, EndOnceThePlanIsReachedCompletes)
{
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kStandard, kStart, 0);
    auto ended = engine.end(kStart + 1600, 1600); // no heartbeat since the plan ran out
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->completed);
    EXPECT_EQ(ended->endedAt, kStart + 1500);
    EXPECT_EQ(engine.completedFocusCount(), 1);
    EXPECT_EQ(engine.nextKind(), SessionKind::shortBreak);

    engine.start(std::nullopt, kStandard, kStart + 2000, 2000);
    auto paused = engine.pause(kStart + 2400, 2400); // a pause that comes too late completes
    ASSERT_TRUE(paused);
    EXPECT_TRUE(paused->completed);
    EXPECT_EQ(paused->kind, SessionKind::shortBreak);
    EXPECT_EQ(paused->endedAt, kStart + 2300);
    EXPECT_EQ(engine.nextKind(), SessionKind::focus);
}

TEST(PomodoroEngine, LongBreakFollowsEveryFourthCompletedFocus)
{
    PomodoroEngine engine;
    Date wall = kStart;
    double mono = 0;
    const SessionKind expectedAfterFocus[] = {SessionKind::shortBreak,
                                              SessionKind::shortBreak,
                                              SessionKind::shortBreak,
                                              SessionKind::longBreak,
                                              SessionKind::shortBreak,
                                              SessionKind::shortBreak,
                                              SessionKind::shortBreak,
                                              SessionKind::longBreak};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(completeNext(engine, wall, mono).kind, SessionKind::focus);
        EXPECT_EQ(engine.completedFocusCount(), i + 1);
        EXPECT_EQ(engine.nextKind(), expectedAfterFocus[i]);
        if (i == 1) {
            // A focus session ended early between them does not count or reset the count.
            engine.start(SessionKind::focus, kStandard, wall, mono);
            ASSERT_TRUE(engine.end(wall + 60, mono + 60));
            EXPECT_EQ(engine.completedFocusCount(), 2);
            EXPECT_EQ(engine.nextKind(), SessionKind::focus);
            engine.start(SessionKind::shortBreak, kStandard, wall, mono);
        } else if (i == 2) {
            // A break cut short still leads back to focus.
            engine.start(std::nullopt, kStandard, wall, mono);
            ASSERT_TRUE(engine.end(wall + 10, mono + 10));
            EXPECT_EQ(engine.nextKind(), SessionKind::focus);
            continue;
        } else {
            engine.start(std::nullopt, kStandard, wall, mono);
        }
        const SessionKind breakKind = engine.session()->kind;
        EXPECT_EQ(engine.session()->plannedDuration, kStandard.duration(breakKind));
        mono += engine.session()->plannedDuration;
        wall += engine.session()->plannedDuration;
        auto finished = engine.tick(wall, mono);
        ASSERT_TRUE(finished);
        EXPECT_EQ(engine.nextKind(), SessionKind::focus);
        EXPECT_EQ(engine.completedFocusCount(), i + 1);
    }
}

TEST(PomodoroEngine, ExplicitKindAndProfile)
{
    PomodoroEngine engine;
    EXPECT_EQ(engine.remaining(0, kStandard), 1500);
    FocusProfile deep{Uuid::random(), "Deep work", TimerConfiguration(3000, 600, 1200)};
    engine.start(SessionKind::longBreak, kStandard, kStart, 0, deep);
    EXPECT_EQ(engine.nextKind(), SessionKind::focus); // starting never changes it
    ASSERT_TRUE(engine.session());
    EXPECT_EQ(engine.session()->kind, SessionKind::longBreak);
    EXPECT_EQ(engine.session()->plannedDuration, 1200);
    EXPECT_EQ(engine.session()->profile, deep);
    EXPECT_EQ(engine.session()->startedAt, kStart);
    // While running, the session's own plan counts, not the configuration given now.
    EXPECT_EQ(engine.remaining(200, TimerConfiguration(60, 60, 60)), 1000);
}

TEST(PomodoroEngine, OperationsOutsideTheirPhaseDoNothing)
{
    struct Setup
    {
        const char *name;
        std::function<void(PomodoroEngine &)> make;
    };
    const Setup setups[] = {
        {"ready",
         [](PomodoroEngine &) {
         }},
        {"running",
         [](PomodoroEngine &e) {
             e.start(std::nullopt, kStandard, kStart, 0);
         }},
        {"paused",
         [](PomodoroEngine &e) {
             e.start(std::nullopt, kStandard, kStart, 0);
             (void)e.pause(kStart + 100, 100);
         }},
    };
    using Operation = std::function<bool(PomodoroEngine &)>; // true when it handed a session back
    struct Call
    {
        const char *name;
        Operation run;
        std::vector<std::string> ignoredIn;
    };
    const Call calls[] = {
        {"start",
         [](PomodoroEngine &e) {
             e.start(SessionKind::longBreak, kStandard, kStart + 200, 200);
             return false;
         },
         {"running", "paused"}},
        {"pause",
         [](PomodoroEngine &e) { return e.pause(kStart + 200, 200).has_value(); },
         {"ready", "paused"}},
        {"resume",
         [](PomodoroEngine &e) { return e.resume(kStart + 200, 200).has_value(); },
         {"ready", "running"}},
        // Even past the plan, a tick never acts on a paused session.
        {"tick",
         [](PomodoroEngine &e) { return e.tick(kStart + 5000, 5000).has_value(); },
         {"ready", "paused"}},
        {"end", [](PomodoroEngine &e) { return e.end(kStart + 200, 200).has_value(); }, {"ready"}},
    };
    for (const Setup &setup : setups) {
        for (const Call &call : calls) {
            if (std::find(call.ignoredIn.begin(), call.ignoredIn.end(), setup.name) ==
                call.ignoredIn.end())
                continue;
            SCOPED_TRACE(std::string(call.name) + " while " + setup.name);
            PomodoroEngine engine;
            setup.make(engine);
            const std::string before = fingerprint(engine, 300);
            EXPECT_FALSE(call.run(engine));
            EXPECT_EQ(fingerprint(engine, 300), before);
        }
    }
}

TEST(PomodoroEngine, SnapshotClosesTheOpenSegmentOnACopy)
{
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kStandard, kStart, 0);
    ASSERT_EQ(engine.pause(kStart + 300, 300), std::nullopt);
    ASSERT_EQ(engine.resume(kStart + 400, 400), std::nullopt);

    const TimerSnapshot snapshot = engine.snapshot(kStart + 700, 700);
    ASSERT_TRUE(snapshot.session);
    EXPECT_EQ(snapshot.session->segments,
              (std::vector<TimeSpan>{{kStart, kStart + 300}, {kStart + 400, kStart + 700}}));
    EXPECT_EQ(snapshot.session->endedAt, std::nullopt);
    EXPECT_EQ(engine.session()->segments.size(), 1u);
    EXPECT_EQ(engine.phase(), TimerPhase::running);
    EXPECT_EQ(engine.elapsed(800), 700); // the engine's own segment stays open

    // Through storage and back: paused, and nothing runs until the user resumes.
    PomodoroEngine restored(TimerSnapshot::fromJson(json::parse(json::dump(snapshot.toJson()))));
    EXPECT_EQ(restored.phase(), TimerPhase::paused);
    EXPECT_EQ(restored.elapsed(0), snapshot.session->elapsed());
    EXPECT_EQ(restored.elapsed(1e9), 600);
    EXPECT_EQ(restored.session()->id, engine.session()->id);
    ASSERT_EQ(restored.resume(kStart + 90'000, 10), std::nullopt);
    auto finished = restored.tick(kStart + 90'900, 910);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->segments.back(), TimeSpan(kStart + 90'000, kStart + 90'900));
    EXPECT_EQ(finished->elapsed(), 1500);

    PomodoroEngine none(std::nullopt);
    EXPECT_EQ(none.phase(), TimerPhase::ready);
    PomodoroEngine empty{TimerSnapshot{std::nullopt, 6, SessionKind::longBreak}};
    EXPECT_EQ(empty.phase(), TimerPhase::ready);
    EXPECT_EQ(empty.completedFocusCount(), 6);
    EXPECT_EQ(empty.remaining(0, kStandard), 900);
    EXPECT_EQ(empty.snapshot(kStart, 0).session, std::nullopt);
}

// A snapshot taken after the plan ran out but before a heartbeat noticed (a checkpoint before
// sleep, or one before a settings change) restores a paused session that is already complete.
TEST(PomodoroEngine, RestoredSessionThatFillsItsPlanFinishesAsCompleted)
{
    using Operation = std::function<std::optional<FocusSession>(PomodoroEngine &)>;
    struct Case
    {
        const char *name;
        Operation run;
    };
    const Case cases[] = {
        {"end",
         [](PomodoroEngine &e) {
             return e.end(kStart + 86'400, 5);
         }},
        {"resume",
         [](PomodoroEngine &e) {
             return e.resume(kStart + 86'400, 5);
         }},
    };
    for (const Case &c : cases) {
        for (std::int64_t count : {std::int64_t(0), std::int64_t(3)}) {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(count));
            PomodoroEngine engine = restoredAfter(1600, count);
            ASSERT_EQ(engine.phase(), TimerPhase::paused);
            ASSERT_EQ(engine.session()->elapsed(), 1500);
            auto finished = c.run(engine);
            ASSERT_TRUE(finished);
            EXPECT_TRUE(finished->completed);
            EXPECT_EQ(finished->endedAt, kStart + 1500);
            EXPECT_EQ(finished->segments, (std::vector<TimeSpan>{{kStart, kStart + 1500}}));
            EXPECT_EQ(engine.phase(), TimerPhase::ready);
            EXPECT_EQ(engine.completedFocusCount(), count + 1);
            EXPECT_EQ(engine.nextKind(),
                      count == 3 ? SessionKind::longBreak : SessionKind::shortBreak);
        }
    }

    // One second short of the plan, the restored session is simply paused.
    PomodoroEngine engine = restoredAfter(1499);
    auto ended = engine.end(kStart + 86'400, 5);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->completed);
    engine = restoredAfter(1499);
    EXPECT_EQ(engine.resume(kStart + 86'400, 5), std::nullopt);
    EXPECT_EQ(engine.phase(), TimerPhase::running);
}

TEST(PomodoroEngine, CompletedFocusCountSaturates)
{
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    PomodoroEngine engine{TimerSnapshot{std::nullopt, max, SessionKind::focus}};
    Date wall = kStart;
    double mono = 0;
    completeNext(engine, wall, mono);
    EXPECT_EQ(engine.completedFocusCount(), max);
    EXPECT_EQ(engine.nextKind(), SessionKind::shortBreak);

    // A count stored below zero simply counts up.
    PomodoroEngine negative{TimerSnapshot{std::nullopt, -1, SessionKind::focus}};
    completeNext(negative, wall, mono);
    EXPECT_EQ(negative.completedFocusCount(), 0);
    EXPECT_EQ(negative.nextKind(), SessionKind::longBreak);
}
