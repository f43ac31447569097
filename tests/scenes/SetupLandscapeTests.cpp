/*
 * Checks the landscape above the setup page from its numbers up to its pixels. The first tests
 * compute footprints, mark sizes, the hiker's frame and the mist grains directly, without
 * painting. The later ones paint given states, or grab the whole setup sheet, and compare with
 * stored images. Those comparisons need the same result on each run, which is why states are
 * passed in explicitly, the grains are fixed and the sheet runs on fake clocks with reduced
 * motion.
 */
#include "AscentTrail.h"
#include "Children.h"
#include "FakeAnnouncer.h"
#include "FakeClocks.h"
#include "FakeMotionPreference.h"
#include "RenderTest.h"
#include "scenes/setup/RhythmSetup.h"
#include "scenes/setup/SetupLandscape.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace ombrel;

TEST(SetupLandscape, FootprintsFollowTheHikerAndMarksScaleWithTheHeight)
{
    struct Case
    {
        double prints;
        double progress;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {1, 0, {0.055, 0.076, 0.097, 0.118, 0.139}},
        {0, 1, {}},     // no tracking, no prints
        {0.005, 1, {}}, // not yet grown
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prints);
        const std::vector<double> xs = TrailMarks{0, 0, c.prints, c.progress}.footprints();
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-12);
    }
    // At the summit the prints reach just below 0.80: about 36 of them.
    const std::vector<double> summit = TrailMarks{0, 0, 1, 1}.footprints();
    // The same spacing gives 0.055 + 35 * 0.021 = 0.79 for the last print; one more would be at
    // 0.811 and cross the limit.
    EXPECT_EQ(summit.size(), 36u);
    EXPECT_LT(summit.back(), 0.80);

    EXPECT_DOUBLE_EQ(TrailMarks::scale(136), 1);
    EXPECT_DOUBLE_EQ(TrailMarks::scale(190), 190.0 / 136);
    // The scale is the height over 136, capped at 1.5. The cap is reached at 204 (1.5 * 136), so
    // 600 gives no larger marks.
    EXPECT_DOUBLE_EQ(TrailMarks::scale(204), 1.5);
    EXPECT_DOUBLE_EQ(TrailMarks::scale(600), 1.5);

    const TrailMarks half =
        TrailMarks::interpolated(TrailMarks{0, 0, 0, 0}, TrailMarks{1, 1, 1, 1}, 0.5);
    EXPECT_EQ(half, (TrailMarks{0.5, 0.5, 0.5, 0.5}));
    // An aid that is present sets its mark to 1 and an absent one leaves it at 0. The progress is
    // passed through as the last value.
    EXPECT_EQ(TrailMarks::forAids({FocusAid::task, FocusAid::usage}, 0.25),
              (TrailMarks{1, 0, 1, 0.25}));
}

TEST(SetupLandscape, TheHikerClimbsFromTheFootOfTheTrailToTheSummit)
{
    const QSizeF size(340, 190);
    // At this height 0.225 * 190 is 42.75, so the cap of 42 applies.
    const double d = std::min(42.0, 0.225 * 190);
    for (double progress : {0.0, 1.0}) {
        const QRectF frame = setupWalkerFrame(progress, size);
        const double x = progress == 0 ? 0.16 : 0.82;
        EXPECT_NEAR(frame.center().x(), x * 340, 1e-9);
        // The centre is raised by 21 from the trail, half of d, while the frame is 1.2 * 42 = 50.4
        // high. Its lower edge therefore reaches 4.2 below the trail line.
        EXPECT_NEAR(frame.center().y(), AscentTrail::altitudeY(x) * 190 - d / 2, 1e-9);
        EXPECT_NEAR(frame.width(), d, 1e-9);
        EXPECT_NEAR(frame.height(), 1.2 * d, 1e-9);
    }
}

TEST(SetupLandscape, TheMistIsOneFixedSetOfGrainsOverTheMiddleOfTheTrail)
{
    const std::vector<TrailMist::Particle> &particles = TrailMist::particles();
    ASSERT_EQ(particles.size(), 1500u);
    // Compares addresses, not contents: both calls must return the same vector, so the grains
    // don't change between frames.
    EXPECT_EQ(&particles, &TrailMist::particles()); // made once
    for (const TrailMist::Particle &p : particles) {
        ASSERT_GE(p.x, 0.36);
        ASSERT_LT(p.x, 0.86);
        ASSERT_GE(p.r, 0.6);
        ASSERT_LT(p.r, 1.6);
    }
    // Gone, it paints nothing at all.
    const QImage gone = test::renderScene(QSize(340, 190), [](QPainter &painter, QRectF frame) {
        TrailMist::draw(painter, frame.size(), 0, ColorScheme::light);
    });
    for (int y = 0; y < gone.height(); ++y)
        for (int x = 0; x < gone.width(); ++x)
            ASSERT_EQ(qAlpha(gone.pixel(x, y)), 0);
}

TEST(SetupLandscape, RendersAsItsGoldenImages)
{
    struct Case
    {
        const char *name;
        SetupLandscapeFrame state;
        ColorScheme scheme;
    };
    const Case cases[] = {
        {"setup-landscape-start-light.png", {0, 0, {0, 0, 0, 0}, 0}, ColorScheme::light},
        // Every mark grown, the hiker on the aids stage, the mist present.
        {"setup-landscape-marks-dark.png",
         {1.0 / 6, 1.0 / 6, {1, 1, 1, 1.0 / 6}, 1},
         ColorScheme::dark},
        // Mid-way through a change: half-grown marks, the hiker walking, the mist parting.
        {"setup-landscape-halfway-light.png",
         {0.5, 4.0 / 6, {0.5, 0.5, 0.5, 0.5}, 0.5},
         ColorScheme::light},
    };
    // In each case the progress inside the marks equals the first number of the state. Keep them
    // in step when adding a case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image =
            test::renderScene(QSize(340, 190), [&](QPainter &painter, QRectF frame) {
                paintSetupLandscape(painter, frame, c.state, c.scheme);
            });
        EXPECT_TRUE(test::matchesGoldenImage(image, QString::fromLatin1(c.name), {2, 40}));
    }
}

TEST(SetupLandscape, TheSheetUnderReducedMotionRendersAsItsGoldenImage)
{
    test::FakeWallClock clock;
    test::FakeScheduler scheduler;
    test::FakeMotionPreference motion(true);
    test::FakeAnnouncer announcer;
    RhythmSetupInputs inputs;
    inputs.initial.minutes = 25;
    inputs.initial.rest = 5;
    inputs.initial.aids = {FocusAid::usage, FocusAid::apps};
    inputs.save = [](const std::optional<FocusRhythm> &) {
        return true;
    };
    RhythmSetup::Ports ports{{&clock, &scheduler, &motion, &announcer}, false};
    // The ports hold pointers to the fakes, so those are declared first and outlive the setup.
    RhythmSetup setup(inputs, ports);
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    setup.move(1);
    // Under reduced motion the step change lands at once: no frame is in between.
    // The new page's layout settles (and its scroll bar appears) in the next turn of the loop.
    auto *scroll = test::child<QScrollArea>(setup, QStringLiteral("setupPageScroll"));
    // The wait runs the event loop until the layout is final; a grab before that would differ from
    // the stored image.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->isVisible(); }));
    const QImage image = setup.grab().toImage();
    EXPECT_TRUE(
        test::matchesGoldenImage(image, QStringLiteral("setup-sheet-aids-reduced.png"), {3, 300}));
}
