/*
 * Checks the full-window breathing scene: the geometry and painting of its stage through static
 * functions, then a live scene inside a window. Two kinds of time are at work. The end of the
 * guide is waited for on the fake scheduler and the phase is read from the fake wall clock, each
 * moved by hand, while the opening and the fades run in real time and are polled with qWaitFor.
 * The scene reports opened and finished as signals; opening and closing the stage is left to the
 * caller, through setOpen().
 */
#include "Children.h"
#include "FakeAnnouncer.h"
#include "FakeClocks.h"
#include "FakeMotionPreference.h"
#include "RenderTest.h"
#include "scenes/BreathScene.h"
#include "scenes/BreathWords.h"
#include "scenes/SetupMoon.h"

#include "MountainBackdrop.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ombrel;

namespace {

const QRectF kOrigin(100, 200, 400, 190);

// A scene over a 1440 × 900 window, on fake clocks, started at date 5000.
struct SceneFixture
{
    explicit SceneFixture(bool reduce = false)
        : motion(reduce)
    {
        clock.value = 5000;
        window.resize(1440, 900);
        // The window owns the scene. No landscape is supplied here; the test that draws one passes
        // its own painter to paintStage().
        scene = new BreathScene({&clock, &scheduler, &motion, &announcer},
                                5000,
                                kOrigin,
                                LandscapePainter(),
                                BreathGuide::welcome(),
                                &window);
        scene->resize(window.size());
    }

    // Returns void because gtest's fatal assertions can only be used in such a function; a failure
    // ends this helper.
    void showActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    BreathWords &words() const
    {
        return *test::child<BreathWords>(scene, QStringLiteral("breathSceneWord"));
    }

    test::FakeWallClock clock;
    test::FakeScheduler scheduler;
    test::FakeMotionPreference motion;
    test::FakeAnnouncer announcer;
    // Declared after the fakes, so the window and the scene in it are destroyed while the fakes
    // still exist.
    QWidget window;
    BreathScene *scene = nullptr;
};

// Compares side by side with a small tolerance, since the rectangles come from floating-point sums
// and products.
void expectRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace

TEST(BreathScene, StageOpensFromTheOriginToItsPlaces)
{
    const QSizeF screen(1440, 900);
    const BreathScene::StageGeometry closed = BreathScene::stageGeometry(screen, kOrigin, 0);
    // At 0 the landscape covers the origin exactly and the moon sits where SetupMoon puts it
    // there, so the opening starts without a jump.
    expectRect(closed.landscape, kOrigin);
    expectRect(closed.moon, SetupMoon::frame(kOrigin));

    // m = min(414, 748.8); the landscape is at least 1200 wide; F = min(306, 720).
    const BreathScene::StageGeometry open = BreathScene::stageGeometry(screen, kOrigin, 1);
    // Both rectangles are centred across the 1440 wide screen: (1440 - 1200) / 2 = 120 and (1440 -
    // 306) / 2 = 567.
    expectRect(open.landscape, QRectF(120, 460, 1200, 414));
    expectRect(open.moon, QRectF(567, 126, 306, 306));

    const BreathScene::StageGeometry half = BreathScene::stageGeometry(screen, kOrigin, 0.5);
    // Each value lies midway between origin and open place: left (100 + 120) / 2 = 110, top (200 +
    // 460) / 2 = 330, width (400 + 1200) / 2 = 800, height (190 + 414) / 2 = 302.
    expectRect(half.landscape, QRectF(110, 330, 800, 302));

    // A narrower screen takes its own width; a wider origin keeps its width.
    EXPECT_DOUBLE_EQ(BreathScene::stageGeometry(QSizeF(800, 600), kOrigin, 1).landscape.width(),
                     800);
    EXPECT_DOUBLE_EQ(
        BreathScene::stageGeometry(QSizeF(2000, 900), QRectF(0, 0, 1500, 300), 1).landscape.width(),
        1500);

    // The large font starts above 1000; 1000 itself still gets the small one.
    EXPECT_EQ(BreathScene::wordFont(1001).pixelSize(), 44);
    EXPECT_EQ(BreathScene::wordFont(1000).pixelSize(), 26);
}

TEST(BreathScene, DrawsTheStageAtFixedMoments)
{
    const QRectF origin(20, 60, 240, 120);
    const LandscapePainter landscape = [](QPainter &painter, const QRectF &rect) {
        MountainBackdrop::paint(painter, rect, ColorScheme::light);
    };
    // The factor also names the image: 0.5 reads breath-stage-50.png. Its products with 100 are
    // exact, so the cast to int loses nothing.
    for (double open : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(open);
        const QImage image = test::renderScene(QSize(720, 450), [&](QPainter &painter, QRectF r) {
            BreathScene::paintStage(
                painter, r.size(), origin, open, 0.4, 6.5, landscape, ColorScheme::light);
        });
        EXPECT_TRUE(test::matchesGoldenImage(
            image, QStringLiteral("breath-stage-%1.png").arg(int(open * 100))));
    }
}

TEST(BreathScene, OpensWhenShownAndFinishesAfterTheGuide)
{
    SceneFixture f;
    QSignalSpy opened(f.scene, &BreathScene::opened);
    QSignalSpy finished(f.scene, &BreathScene::finished);
    f.showActive();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(f.words().accessibleName(), QStringLiteral("Get comfortable"));
    EXPECT_EQ(f.announcer.spoken.value(0), QStringLiteral("Get comfortable"));

    // Before the caller opens it, the stage sits at its origin and the word is hidden.
    EXPECT_EQ(f.scene->stageOpen(), 0.0);
    EXPECT_EQ(f.scene->overlayOpacity(), 0.0);

    // The guide's end lies between 23.4 s and 23.6 s after the start, so the two steps enclose it.
    f.scheduler.advance(23.4);
    EXPECT_EQ(finished.count(), 0);
    f.scheduler.advance(0.2);
    EXPECT_EQ(finished.count(), 1);
}

TEST(BreathScene, ANewStartRestartsThePhasesAndTheWait)
{
    SceneFixture f;
    QSignalSpy finished(f.scene, &BreathScene::finished);
    f.showActive();
    // Moves only the scheduler; the wall clock has to be set to 5010 separately.
    f.scheduler.advance(10);
    f.clock.value = 5010;
    f.scene->setStart(5010);
    EXPECT_EQ(f.words().phase(), BreathGuide::Phase::settle);
    // 23.6 s have now passed since the scene was shown, enough for the first wait to end. Nothing
    // may finish, because setStart() has replaced that wait. After 10 s more, the new one has run
    // its 23.6 s.
    f.scheduler.advance(13.6); // the first breath's end
    EXPECT_EQ(finished.count(), 0);
    f.scheduler.advance(10);
    EXPECT_EQ(finished.count(), 1);

    // The word reads the time since the start as it is, so before the start it is the settle.
    f.clock.value = 5010 + 4;
    // Here 4 s have passed since the start, beyond the settle. With a start at 5020 the time is
    // 5014 - 5020 = -6 s.
    f.scene->setStart(5010);
    EXPECT_EQ(f.words().phase(), BreathGuide::Phase::inhale);
    f.scene->setStart(5020);
    EXPECT_EQ(f.words().phase(), BreathGuide::Phase::settle);
}

TEST(BreathScene, ContinueAndEscapeFinishAtOnce)
{
    SceneFixture f;
    QSignalSpy finished(f.scene, &BreathScene::finished);
    f.showActive();
    f.scene->setOpen(true);
    EXPECT_EQ(f.scene->continueButton().text(), QStringLiteral("Continue"));
    EXPECT_GE(f.scene->continueButton().width(), 120);
    EXPECT_GE(f.scene->continueButton().height(), 44);
    // The tolerance of 1 allows for QRect's whole-number centre.
    EXPECT_NEAR(f.scene->continueButton().geometry().center().y(), 900 - 34, 1);
    QTest::mouseClick(&f.scene->continueButton(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    // The key is sent to the window, not to the scene. finished is emitted a second time, so a
    // receiver must cope with more than one.
    QTest::keyClick(&f.window, Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 2);
}

TEST(BreathScene, ReduceMotionKeepsTheStageOpenAndOnlyFades)
{
    SceneFixture f(true);
    f.showActive();
    // Under reduce motion the stage has its open geometry even before setOpen(true). Only the
    // opacity of the scene tells open from closed, and it switches at once in both directions.
    EXPECT_EQ(f.scene->stageOpen(), 1.0);
    EXPECT_EQ(f.scene->sceneOpacity(), 0.0) << "invisible while not open";

    f.scene->setOpen(true);
    EXPECT_EQ(f.scene->sceneOpacity(), 1.0);
    // No delay under reduce motion: the word fades in over 0.9 s at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.scene->overlayOpacity() > 0.05; }, 600));

    // The moon is still and half full, whatever the time.
    f.clock.value = 5001;
    const QImage early = f.scene->grab().toImage();
    f.clock.value = 5009;
    f.words().setPhase(BreathGuide::Phase::settle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.scene->overlayOpacity() == 1.0; }, 2000));
    const QImage late = f.scene->grab().toImage();
    // The top 440 rows hold the open moon's frame, which spans 126 to 432, and end above the
    // landscape at 460. The overlay, at different opacities in the two images, must not enter the
    // comparison.
    EXPECT_EQ(early.copy(0, 0, 1440, 440), late.copy(0, 0, 1440, 440));

    f.scene->setOpen(false);
    EXPECT_EQ(f.scene->sceneOpacity(), 0.0);
}

TEST(BreathScene, OverlayWaitsForTheStageBeforeFadingIn)
{
    SceneFixture f;
    f.showActive();
    f.scene->setOpen(true, 1.0);
    EXPECT_EQ(f.scene->overlayOpacity(), 0.0);
    // The stage opens over 1 s, the words wait 1.5 s: as long as the stage is still opening
    // (read after the words), the words have not begun, however slowly this machine runs.
    bool overlayEarly = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The order of the reads matters. With the stage read first, a delay between the two
            // could let the stage finish and the words begin, and a correct run would count as
            // early.
            const double overlay = f.scene->overlayOpacity();
            const double stage = f.scene->stageOpen();
            overlayEarly = overlayEarly || (stage < 1.0 && overlay > 0.0);
            return stage == 1.0;
        },
        5000));
    EXPECT_FALSE(overlayEarly) << "the words faded in while the stage was opening";
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.scene->overlayOpacity() > 0.0; }, 5000));
    f.scene->setOpen(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.scene->stageOpen() == 0.0; }, 1000));
}
