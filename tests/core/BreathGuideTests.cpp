/*
 * Checks a breathing guide as a function of elapsed seconds: which phase it is in, how full the
 * lungs are, and how long the whole exercise lasts. A guide settles first, then repeats inhale and
 * exhale for its number of breaths, and is done after that. The tables query the presets at and
 * around the phase boundaries and with times that are negative, infinite or not a number.
 */
#include "BreathGuide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace ombrel;

namespace {

using P = BreathGuide::Phase;

// The guide is held by reference, so it must outlive the table; the tests bind each preset to a
// local first. The text is just a label for failure messages.
struct PhaseCase
{
    const char *guide;
    const BreathGuide &g;
    double t;
    P phase;
};

struct FullnessCase
{
    const char *guide;
    const BreathGuide &g;
    double t;
    double fullness;
};

} // namespace

TEST(BreathGuide, PresetsAndDurations)
{
    const BreathGuide &w = BreathGuide::welcome();
    EXPECT_EQ(w.settle(), 3.5);
    EXPECT_EQ(w.inhale(), 4);
    EXPECT_EQ(w.exhale(), 6);
    EXPECT_EQ(w.breaths(), 2);
    // Settling plus two full breaths: 3.5 + 2 * (4 + 6) = 23.5.
    EXPECT_DOUBLE_EQ(w.duration(), 23.5);
    EXPECT_DOUBLE_EQ(BreathGuide::pause().duration(), 10.8);
    EXPECT_DOUBLE_EQ(BreathGuide::session().duration(), 8);
    EXPECT_NE(BreathGuide::pause(), BreathGuide::session());
    EXPECT_EQ(BreathGuide::session(), BreathGuide::session());
}

TEST(BreathGuide, PhaseBoundaries)
{
    const BreathGuide &s = BreathGuide::session();
    const BreathGuide &w = BreathGuide::welcome();
    const BreathGuide &p = BreathGuide::pause();
    // A phase owns the instant it starts at, so 4 s into the session is already exhale. The second
    // welcome breath starts at 3.5 + 10 = 13.5. Times before 0 count as settling even for the
    // session, which inhales from 0 on, and NaN must give done.
    const PhaseCase cases[] = {
        {"session", s, -0.5, P::settle}, // a clock that reads before the start
        {"session", s, 0, P::inhale},
        {"session", s, 3.9, P::inhale},
        {"session", s, 4, P::exhale},
        {"session", s, 7.99, P::exhale},
        {"session", s, 8, P::done},
        {"session", s, 1000, P::done},
        {"welcome", w, 0, P::settle},
        {"welcome", w, 3.4, P::settle},
        {"welcome", w, 3.5, P::inhale},
        {"welcome", w, 7.5, P::exhale},
        {"welcome", w, 13.4, P::exhale},
        {"welcome", w, 13.5, P::inhale}, // the second breath
        {"welcome", w, 17.5, P::exhale},
        {"welcome", w, 23.4, P::exhale},
        {"welcome", w, 23.5, P::done},
        {"pause", p, 1.79, P::settle},
        {"pause", p, 1.8, P::inhale},
        {"pause", p, 5.8, P::exhale},
        {"pause", p, 10.8, P::done},
        {"session", s, std::numeric_limits<double>::infinity(), P::done},
        {"session", s, -std::numeric_limits<double>::infinity(), P::settle},
        {"session", s, std::numeric_limits<double>::quiet_NaN(), P::done},
    };
    for (const PhaseCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.guide << " at " << c.t);
        EXPECT_EQ(c.g.phase(c.t), c.phase);
    }
}

TEST(BreathGuide, FullnessRisesOverInhaleAndFallsOverExhale)
{
    const BreathGuide &s = BreathGuide::session();
    const BreathGuide &w = BreathGuide::welcome();
    // Fullness is 0 outside the breaths, and for NaN too. These points at the ends and middles
    // would also fit a straight ramp; the check at 1 s tells them apart, where the cosine gives
    // about 0.146 instead of 0.25.
    const FullnessCase cases[] = {
        {"session", s, 0, 0},
        {"session", s, 2, 0.5},
        {"session", s, 4, 1},
        {"session", s, 6, 0.5},
        {"session", s, 8, 0},
        {"session", s, 100, 0},
        {"welcome", w, 1, 0},   // settle
        {"welcome", w, 3.5, 0}, // first breath begins empty
        {"welcome", w, 7.5, 1},
        {"welcome", w, 10.5, 0.5}, // halfway through the 6 s exhale
        {"welcome", w, 17.5, 1},   // top of the second breath
        {"welcome", w, 23.5, 0},
        {"session", s, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const FullnessCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.guide << " at " << c.t);
        EXPECT_NEAR(c.g.fullness(c.t), c.fullness, 1e-12);
    }
    // Eased ends: a quarter of the way in, the lungs are far less than a quarter full.
    EXPECT_NEAR(s.fullness(1), (1 - std::cos(std::numbers::pi / 4)) * 0.5, 1e-12);
    // Sweeps the settling, the first inhale and part of the first exhale. The limits have no
    // tolerance, so rounding must not carry the value below 0 or above 1.
    for (double t = 0; t < 10; t += 0.05) {
        double f = w.fullness(t);
        EXPECT_GE(f, 0) << t;
        EXPECT_LE(f, 1) << t;
    }
}
