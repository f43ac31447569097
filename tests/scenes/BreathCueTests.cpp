/*
 * Checks the breathing cue from its words up to the whole widget. BreathWords maps a phase to a
 * text, exchanges the old word for the new one and announces it; BreathCue picks the phase from
 * the time since its start and draws the moon beside it. CueFixture replaces the clock, the motion
 * preference and the announcer by fakes. Moving the fake clock does not change the word by itself:
 * a test calls refreshWord() or setStart() afterwards.
 */
#include "Children.h"
#include "FakeAnnouncer.h"
#include "FakeClocks.h"
#include "FakeMotionPreference.h"
#include "RenderTest.h"
#include "scenes/BreathCue.h"
#include "scenes/BreathWords.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace ombrel;
using Phase = BreathGuide::Phase;

namespace {

// A cue on a fake clock, started at date 1000.
struct CueFixture
{
    explicit CueFixture(bool reduce = false, const BreathGuide &guide = BreathGuide::session())
        : motion(reduce)
    {
        // Set before the cue is built, so that the clock and the start date agree and the elapsed
        // time begins at 0.
        clock.value = 1000;
        BreathCue::Options options;
        options.guide = &guide;
        options.height = 132;
        cue = std::make_unique<BreathCue>(clock, &motion, &announcer, 1000, options);
        cue->resize(cue->sizeHint());
    }

    // Draws the cue as it looks `elapsed` seconds after date 1000. The flags leave out
    // DrawChildren, so the word, a child widget, is not in the image, and the region limits
    // drawing to the 132 × 132 square of the moon. Two images can then differ only through the
    // moon.
    QImage moonAt(double elapsed)
    {
        clock.value = 1000 + elapsed;
        QImage image(cue->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        cue->render(&image, QPoint(), QRegion(0, 0, 132, 132), QWidget::DrawWindowBackground);
        return image;
    }

    BreathWords &words() const
    {
        return *test::child<BreathWords>(cue.get(), QStringLiteral("breathCueWord"));
    }

    test::FakeWallClock clock;
    test::FakeMotionPreference motion;
    test::FakeAnnouncer announcer;
    // Declared last, so it is destroyed first: the cue was given the clock, the motion preference
    // and the announcer above.
    std::unique_ptr<BreathCue> cue;
};

} // namespace

TEST(BreathWords, EachPhaseHasItsWord)
{
    EXPECT_EQ(BreathWords::text(Phase::settle), QStringLiteral("Get comfortable"));
    EXPECT_EQ(BreathWords::text(Phase::inhale), QStringLiteral("Breathe in"));
    EXPECT_EQ(BreathWords::text(Phase::exhale), QStringLiteral("Breathe out"));
    EXPECT_EQ(BreathWords::text(Phase::done), QStringLiteral("Breathe out"));
}

TEST(BreathWords, TheExchangeShowsOneWordSinkingThenTheNextRising)
{
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "motion");
        // Below any expected offset, so the first frame of the old word passes the comparison.
        // Offsets grow downwards: the old word's may not shrink, the new word's may not grow.
        double lastOffset = -1;
        bool sawNew = false;
        for (int step = 0; step <= 100; ++step) {
            // Dividing by 100.0 gives exactly 0.5 at step 50, and that frame already belongs to
            // the new word.
            const double t = step / 100.0;
            const BreathWords::Frame frame = BreathWords::frame(t, reduce);
            SCOPED_TRACE(t);
            // One word at a time: the old one until half-way, then the new one only.
            EXPECT_EQ(frame.previous, t < 0.5);
            if (frame.previous) {
                EXPECT_FALSE(sawNew);
                EXPECT_GE(frame.offset, lastOffset) << "the old word sinks";
                lastOffset = frame.offset;
            } else {
                // The first frame of the new word has nothing to be compared with, since
                // lastOffset still belongs to the old word.
                if (sawNew) {
                    EXPECT_LE(frame.offset, lastOffset) << "the new word rises";
                }
                sawNew = true;
                lastOffset = frame.offset;
            }
            if (reduce) {
                EXPECT_EQ(frame.offset, 0.0);
            }
        }
    }
    // The fields are whether the old word is shown, its opacity and its offset. Both ends are at
    // rest: full opacity, no offset.
    EXPECT_EQ(BreathWords::frame(0, false), (BreathWords::Frame{true, 1, 0}));
    EXPECT_EQ(BreathWords::frame(1, false), (BreathWords::Frame{false, 1, 0}));
    // Half-way neither word is on screen: the old one is gone before the new one shows.
    EXPECT_EQ(BreathWords::frame(0.5, false).opacity, 0.0);
}

TEST(BreathWords, AnnouncesWhenShownAndAtEveryChangeOfPhase)
{
    test::FakeAnnouncer announcer;
    BreathWords words(&announcer);
    words.setPhase(Phase::inhale);
    EXPECT_TRUE(announcer.spoken.isEmpty()) << "nothing is spoken before it is on screen";
    // 1.0 means that no exchange is under way. A phase set before the words are shown takes effect
    // without one.
    EXPECT_EQ(words.exchange(), 1.0) << "nor exchanged";
    words.show();
    EXPECT_EQ(announcer.spoken, QStringList{QStringLiteral("Breathe in")});

    words.setPhase(Phase::exhale);
    EXPECT_LT(words.exchange(), 1.0) << "a new word is exchanged for the old one";
    // The text stays "Breathe out" from exhale to done, yet the change of phase is announced
    // again. The second call with done changes nothing and adds no announcement, which makes three
    // in all.
    words.setPhase(Phase::done);
    words.setPhase(Phase::done);
    EXPECT_EQ(announcer.spoken,
              (QStringList{QStringLiteral("Breathe in"),
                           QStringLiteral("Breathe out"),
                           QStringLiteral("Breathe out")}));
    EXPECT_EQ(words.accessibleName(), QStringLiteral("Breathe out"));
}

TEST(BreathCue, FollowsTheGuideFromItsStartAndRestartsWithANewOne)
{
    CueFixture f;
    // The session guide has no settle: its first word is the inhale's.
    EXPECT_EQ(f.words().accessibleName(), QStringLiteral("Breathe in"));
    // 5.1 s falls on the beat at 5.0 s, by which time the session guide has reached its exhale.
    f.clock.value = 1000 + 5.1;
    f.cue->refreshWord();
    EXPECT_EQ(f.words().phase(), Phase::exhale);

    f.cue->setStart(f.clock.value);
    // setStart() brings the word up to date itself; no refreshWord() is needed after it.
    EXPECT_EQ(f.words().phase(), Phase::inhale);
    EXPECT_EQ(f.cue->elapsed(), 0);

    // Before its start the breath counts as just begun.
    f.cue->setStart(f.clock.value + 30);
    // The difference here is -30 s, which elapsed() reports as 0.
    EXPECT_EQ(f.cue->elapsed(), 0);
    EXPECT_EQ(f.words().phase(), Phase::inhale);

    // The word changes on the quarter-second beat of the timeline, not in between: the pause
    // guide's settle ends at 1.8 s, between the beats at 1.75 s and 2.0 s.
    CueFixture pause(false, BreathGuide::pause());
    // The last beat before 1.9 s is 1.75 s, still inside the settle, so the word stays although
    // 1.8 s has passed.
    pause.clock.value = 1000 + 1.9;
    pause.cue->refreshWord();
    EXPECT_EQ(pause.words().phase(), Phase::settle);
    pause.clock.value = 1000 + 2.0;
    pause.cue->refreshWord();
    EXPECT_EQ(pause.words().phase(), Phase::inhale);

    CueFixture welcome(false, BreathGuide::welcome());
    EXPECT_EQ(welcome.words().accessibleName(), QStringLiteral("Get comfortable"));
}

TEST(BreathCue, ReduceMotionHoldsTheMoonHalfFullAndStill)
{
    CueFixture still(true);
    EXPECT_EQ(still.moonAt(1), still.moonAt(5));
    // The reference moon has fullness 0.5, loose 1 and time 0, the values that the cue keeps under
    // reduce motion at each moment tried here.
    const QImage half = test::renderScene(QSize(132, 132), [](QPainter &painter, QRectF rect) {
        MoonDust(0.5, 1, 0).paint(painter, rect, ColorScheme::light);
    });
    // Cropped to the moon's square, because images of different sizes never compare equal and the
    // cue may be wider than its moon.
    EXPECT_EQ(still.moonAt(3).copy(0, 0, 132, 132), half);

    CueFixture moving(false);
    EXPECT_NE(moving.moonAt(1), moving.moonAt(5));
    // With motion allowed, the same function takes the fullness from the guide and passes the
    // elapsed time on as the moon's time.
    const MoonDust atTwo = BreathCue::moonAt(BreathGuide::session(), 2, false);
    EXPECT_DOUBLE_EQ(atTwo.fullness(), BreathGuide::session().fullness(2));
    EXPECT_DOUBLE_EQ(atTwo.time(), 2);
}

TEST(BreathCue, RedrawsOnlyWhileShownAndMotionIsAllowed)
{
    CueFixture f;
    EXPECT_FALSE(f.cue->isAnimating());
    f.cue->show();
    EXPECT_TRUE(f.cue->isAnimating());
    f.motion.set(true);
    EXPECT_FALSE(f.cue->isAnimating());
    f.motion.set(false);
    EXPECT_TRUE(f.cue->isAnimating());
    f.cue->hide();
    EXPECT_FALSE(f.cue->isAnimating());
    // value(0) gives an empty string when nothing was spoken, so a missing announcement is a
    // failed expectation and not an index out of range.
    EXPECT_EQ(f.announcer.spoken.value(0), QStringLiteral("Breathe in"));
}
