#include "ActivityMonitor.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

constexpr Date kBase = 800'000'000; // wall clock of the first sample
constexpr double kIdleLimit = 300;

const ActivityIdentity kEditor{"org.example.Editor", "Editor", std::nullopt};
const ActivityIdentity kBrowser{"org.example.Browser", "Browser", "example.com"};
const ActivityIdentity kMail{"org.example.Mail", "Mail", std::nullopt};

// One heartbeat: wall and monotonic time relative to the first sample, what is in front.
struct Sample
{
    double wall;
    double mono;
    std::optional<ActivityIdentity> identity = kEditor;
    double idle = 0;
    bool available = true;
};

void run(ActivityMonitor &monitor, const std::vector<Sample> &samples)
{
    for (const Sample &s : samples)
        monitor.sample(s.identity, kBase + s.wall, 1000 + s.mono, s.idle, kIdleLimit, s.available);
}

// Samples every `step` seconds from `from` up to and including `to`, both clocks together.
std::vector<Sample> steady(const ActivityIdentity &identity, double from, double to, double step)
{
    std::vector<Sample> samples;
    for (double t = from; t <= to; t += step)
        samples.push_back({t, t, identity});
    return samples;
}

TimeSpan span(double from, double to)
{
    return TimeSpan(kBase + from, kBase + to);
}

struct Piece
{
    ActivityIdentity identity;
    TimeSpan span;
    bool operator==(const Piece &) const = default;
};

std::vector<Piece> pieces(const std::vector<ActivityInterval> &intervals)
{
    std::vector<Piece> result;
    for (const ActivityInterval &interval : intervals)
        result.push_back({interval.identity, interval.span});
    return result;
}

void PrintTo(const Piece &piece, std::ostream *os)
{
    *os << piece.identity.appName << " " << std::to_string(piece.span.start - kBase) << "-"
        << std::to_string(piece.span.end - kBase);
}

} // namespace

TEST(ActivityMonitor, CreditsEachStretchToTheIdentityHeldBeforeIt)
{
    ActivityMonitor monitor;
    run(monitor, {{0, 0}});
    EXPECT_TRUE(monitor.intervals().empty()); // the first sample has nothing before it
    run(monitor, {{1, 1}});
    EXPECT_EQ(pieces(monitor.intervals()), (std::vector<Piece>{{kEditor, span(0, 1)}}));
    run(monitor, steady(kEditor, 2, 9, 1));
    ASSERT_EQ(monitor.intervals().size(), 1u); // extended in place
    EXPECT_EQ(monitor.intervals()[0].span, span(0, 9));

    // The switch to the browser at 10: the stretch up to 10 is still the editor's.
    run(monitor, {{10, 10, kBrowser}});
    EXPECT_EQ(pieces(monitor.intervals()), (std::vector<Piece>{{kEditor, span(0, 10)}}));
    run(monitor, {{11, 11, kBrowser}, {12, 12, kEditor}, {13, 13, kEditor}});
    EXPECT_EQ(pieces(monitor.intervals()),
              (std::vector<Piece>{
                  {kEditor, span(0, 10)}, {kBrowser, span(10, 12)}, {kEditor, span(12, 13)}}));
}

TEST(ActivityMonitor, ExtendsAcrossCanonicallyEquivalentIdentities)
{
    // The same application reported once with a precomposed "é" and once with "e" and an accent.
    const ActivityIdentity composed{"org.example.Caf\xC3\xA9", "Caf\xC3\xA9", std::nullopt};
    const ActivityIdentity decomposed{"org.example.Cafe\xCC\x81", "Cafe\xCC\x81", std::nullopt};
    ActivityMonitor monitor;
    run(monitor, {{0, 0, composed}, {1, 1, decomposed}, {2, 2, composed}, {3, 3, kEditor}});
    EXPECT_EQ(pieces(monitor.intervals()), (std::vector<Piece>{{composed, span(0, 3)}}));
    EXPECT_EQ(monitor.intervals()[0].identity->bundleID, composed.bundleID);
}

TEST(ActivityMonitor, CreditsOnlyStretchesBothClocksAgreeOn)
{
    struct Case
    {
        const char *name;
        double wall; // of the second sample; the first is at 0 on both clocks
        double mono;
        bool credited;
    };
    const Case cases[] = {
        {"regular heartbeat", 1, 1, true},
        {"longest gap, wall 0.5 s ahead", 10.5, 10.0, true},
        {"gap just over the longest", 10.01, 10.01, false},
        {"wall 0.99 s ahead", 1.99, 1, true},
        {"wall 1.0 s ahead", 2, 1, false},
        {"wall 0.99 s behind", 1.01, 2, true},
        {"wall 1.0 s behind", 1, 2, false},
        {"an hour of sleep", 3601, 1, false},
        {"the same date", 0, 1, false},
        {"wall clock set back", -0.5, 0.1, false},
        // A monotonic reading older than the last counts as no gap; the dates still decide.
        {"monotonic backwards", 0.5, -3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ActivityMonitor monitor;
        run(monitor, {{0, 0}, {c.wall, c.mono}});
        if (c.credited)
            EXPECT_EQ(pieces(monitor.intervals()),
                      (std::vector<Piece>{{kEditor, span(0, c.wall)}}));
        else
            EXPECT_TRUE(monitor.intervals().empty());

        // Whatever happened, the next regular sample is credited again.
        run(monitor, {{c.wall + 1, c.mono + 1}});
        EXPECT_EQ(pieces(monitor.intervals()),
                  (std::vector<Piece>{{kEditor, span(c.credited ? 0 : c.wall, c.wall + 1)}}));
    }
}

TEST(ActivityMonitor, SleepLeavesAHoleBetweenTwoIntervals)
{
    ActivityMonitor monitor;
    run(monitor, steady(kEditor, 0, 5, 1));
    run(monitor, {{3605, 6}, {3606, 7}}); // an hour asleep between 5 and 3605
    EXPECT_EQ(pieces(monitor.intervals()),
              (std::vector<Piece>{{kEditor, span(0, 5)}, {kEditor, span(3605, 3606)}}));
}

TEST(ActivityMonitor, UnavailableOrAbsentIdentityCreditsNothing)
{
    ActivityMonitor monitor;
    run(monitor, {{0, 0}, {1, 1, kEditor, 0, false}, {2, 2}, {3, 3, std::nullopt}, {4, 4}, {5, 5}});
    // 0-1 not available; 1-2 nothing held; 3-4 nothing in front; the rest is the editor's.
    EXPECT_EQ(pieces(monitor.intervals()),
              (std::vector<Piece>{{kEditor, span(2, 3)}, {kEditor, span(4, 5)}}));
}

TEST(ActivityMonitor, IdleTimeIsTrimmedAcrossIntervals)
{
    struct Case
    {
        double idle; // at the sample at 700; the limit is 300
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {299, {{kEditor, span(0, 400)}, {kBrowser, span(400, 600)}, {kMail, span(600, 700)}}},
        // Cut at 400: the browser's interval starts at the cut and goes, the mail's lay wholly
        // inside the idle time.
        {300, {{kEditor, span(0, 400)}}},
        {350, {{kEditor, span(0, 350)}}},
        {500, {{kEditor, span(0, 200)}}},
        {900, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idle);
        ActivityMonitor monitor;
        run(monitor, steady(kEditor, 0, 395, 5));
        run(monitor, steady(kBrowser, 400, 595, 5));
        run(monitor, steady(kMail, 600, 695, 5));
        run(monitor, {{700, 700, kMail, c.idle}});
        EXPECT_EQ(pieces(monitor.intervals()), c.expected);

        // While idle nothing is held: the next stretch goes uncredited, the one after counts.
        run(monitor, {{701, 701, kMail}, {702, 702, kMail}});
        std::vector<Piece> expected = c.expected;
        if (c.idle < kIdleLimit)
            expected.back().span.end = kBase + 702;
        else
            expected.push_back({kMail, span(701, 702)});
        EXPECT_EQ(pieces(monitor.intervals()), expected);
    }
}

TEST(ActivityMonitor, DrainHandsOverWhatLiesBeforeTheCutOff)
{
    struct Case
    {
        const char *name;
        double cutOff;
        std::vector<Piece> handed;
        std::vector<Piece> kept;
    };
    // The editor from 0 to 100, then the browser from 100 to 200.
    const Case cases[] = {
        {"before everything", -50, {}, {{kEditor, span(0, 100)}, {kBrowser, span(100, 200)}}},
        {"at the first start", 0, {}, {{kEditor, span(0, 100)}, {kBrowser, span(100, 200)}}},
        {"inside the first",
         40,
         {{kEditor, span(0, 40)}},
         {{kEditor, span(40, 100)}, {kBrowser, span(100, 200)}}},
        {"at the first end", 100, {{kEditor, span(0, 100)}}, {{kBrowser, span(100, 200)}}},
        {"inside the open one",
         150,
         {{kEditor, span(0, 100)}, {kBrowser, span(100, 150)}},
         {{kBrowser, span(150, 200)}}},
        {"at the last end", 200, {{kEditor, span(0, 100)}, {kBrowser, span(100, 200)}}, {}},
        {"after everything", 900, {{kEditor, span(0, 100)}, {kBrowser, span(100, 200)}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ActivityMonitor monitor;
        run(monitor, steady(kEditor, 0, 95, 5));
        run(monitor, steady(kBrowser, 100, 200, 5));
        const std::vector<ActivityInterval> before = monitor.intervals();
        ASSERT_EQ(before.size(), 2u);

        const std::vector<ActivityInterval> handed = monitor.drain(kBase + c.cutOff);
        EXPECT_EQ(pieces(handed), c.handed);
        EXPECT_EQ(pieces(monitor.intervals()), c.kept);
        // The handed-over piece keeps the interval's identifier; a piece left behind by a
        // split is a new interval.
        for (std::size_t i = 0; i < handed.size(); ++i)
            EXPECT_EQ(handed[i].id, before[i].id);
        if (handed.size() + monitor.intervals().size() > before.size()) {
            const std::size_t split = handed.size() - 1;
            EXPECT_NE(monitor.intervals().front().id, before[split].id);
        } else if (!monitor.intervals().empty()) {
            EXPECT_EQ(monitor.intervals().front().id, before[handed.size()].id);
        }

        // Tracking goes on; stored and unsaved intervals together read as before.
        run(monitor, {{205, 205, kBrowser}});
        std::vector<ActivityInterval> all = handed;
        all.insert(all.end(), monitor.intervals().begin(), monitor.intervals().end());
        EXPECT_EQ(pieces(ActivityInterval::coalesced(all)),
                  (std::vector<Piece>{{kEditor, span(0, 100)}, {kBrowser, span(100, 205)}}));
        EXPECT_EQ(ActivityInterval::coalesced(all).front().id, before.front().id);
    }

    ActivityMonitor empty;
    EXPECT_TRUE(empty.drain(kBase).empty());
}

TEST(ActivityMonitor, DrainingInsideTheOpenIntervalKeepsExtendingTheRest)
{
    ActivityMonitor monitor;
    run(monitor, steady(kEditor, 0, 10, 1));
    const Uuid original = monitor.intervals().front().id;
    const auto handed = monitor.drain(kBase + 4);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].id, original);
    EXPECT_EQ(handed[0].identity, kEditor);
    run(monitor, {{11, 11}, {12, 12}});
    ASSERT_EQ(monitor.intervals().size(), 1u);
    EXPECT_EQ(monitor.intervals()[0].span, span(4, 12));
}

TEST(ActivityMonitor, StopCreditsTheLastStretchAndForgetsTheSample)
{
    ActivityMonitor monitor;
    run(monitor, {{0, 0}, {1, 1}});
    monitor.stop(kBase + 1.5, 1001.5);
    EXPECT_EQ(pieces(monitor.intervals()), (std::vector<Piece>{{kEditor, span(0, 1.5)}}));

    // After a stop the first sample has nothing before it; the intervals are still there.
    run(monitor, {{2, 2}});
    EXPECT_EQ(pieces(monitor.intervals()), (std::vector<Piece>{{kEditor, span(0, 1.5)}}));
    run(monitor, {{3, 3}});
    EXPECT_EQ(pieces(monitor.intervals()),
              (std::vector<Piece>{{kEditor, span(0, 1.5)}, {kEditor, span(2, 3)}}));

    // A stop right after an unavailable sample still credits nothing: nothing was held.
    run(monitor, {{4, 4, kEditor, 0, false}});
    monitor.stop(kBase + 4.5, 1004.5);
    EXPECT_EQ(monitor.intervals().back().span, span(2, 3));

    monitor.reset();
    EXPECT_TRUE(monitor.intervals().empty());
    run(monitor, {{5, 5}});
    EXPECT_TRUE(monitor.intervals().empty()); // reset forgot the previous sample too
}
