/*
 * Checks how AscentView turns a PomodoroEngine and an uptime into a picture: the progress of the
 * climb, the layout, the painted scene, and last the widget that decides when to animate. The
 * first three tests call static functions with explicit times, so no running clock takes part. The
 * last one needs real windows, because the answer depends on which window is active, and it reads
 * isAnimating() after each change.
 */
#include "FakeClocks.h"
#include "FakeMotionPreference.h"
#include "RenderTest.h"
#include "scenes/AscentView.h"

#include "AscentTrail.h"
#include "OmbrelTheme.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace ombrel;

namespace {

// The first value is the length of a focus session in seconds: a tick at 1000 ends the session
// below, and 250 s into it gives a quarter of the climb.
const TimerConfiguration kConfiguration(1000, 300, 900);

// Returns an engine whose focus session was ticked once, `seconds` after its start. The first
// clock starts at 0 and the second at `startedAt`, so runningFor(10, 100) ticks at 10 and 110;
// with different origins, a mix-up of the two clocks shows in the results.
PomodoroEngine runningFor(double seconds, double startedAt = 100)
{
    PomodoroEngine engine;
    engine.start(SessionKind::focus, kConfiguration, 0, startedAt);
    (void)engine.tick(seconds, startedAt + seconds);
    return engine;
}

} // namespace

TEST(AscentView, ClimbProgressFollowsTheSession)
{
    PomodoroEngine ready;
    EXPECT_EQ(AscentView::climbProgress(ready, 500), 0.0);

    // A finished focus session leaves a break due: the figure waits at the summit.
    PomodoroEngine breakDue;
    breakDue.start(SessionKind::focus, kConfiguration, 0, 0);
    // The tick that reaches the full length returns true and leaves the engine without a session.
    // The 1.0 below therefore has to come from the kind that is due next: the engine that was
    // never started gives 0.
    ASSERT_TRUE(breakDue.tick(1000, 1000));
    ASSERT_FALSE(breakDue.session());
    ASSERT_NE(breakDue.nextKind(), SessionKind::focus);
    EXPECT_EQ(AscentView::climbProgress(breakDue, 1000), 1.0);

    const PomodoroEngine running = runningFor(0, 100);
    EXPECT_DOUBLE_EQ(AscentView::climbProgress(running, 100), 0.0);
    // Started at 100, so (350 - 100) / 1000 = 0.25. At 5000 the quotient would be 4.9, and the
    // progress is held at 1.
    EXPECT_DOUBLE_EQ(AscentView::climbProgress(running, 350), 0.25);
    EXPECT_DOUBLE_EQ(AscentView::climbProgress(running, 5000), 1.0);
}

TEST(AscentView, LayoutPutsTheSceneAtTheRightEdge)
{
    const AscentView::Layout full = AscentView::layout(QSizeF(400, 300), false);
    EXPECT_DOUBLE_EQ(full.scene.width(), 260);
    EXPECT_DOUBLE_EQ(full.scene.height(), 145.6);
    EXPECT_NEAR(full.figure, 27.664, 1e-12);
    // 270 is 400 minus half of 260, so the scene ends flush with the right edge; vertically it is
    // centred.
    EXPECT_DOUBLE_EQ(full.scene.center().x(), 270);
    EXPECT_DOUBLE_EQ(full.scene.center().y(), 150);

    const AscentView::Layout compact = AscentView::layout(QSizeF(400, 104), true);
    EXPECT_DOUBLE_EQ(compact.scene.width(), 224);
    EXPECT_DOUBLE_EQ(compact.scene.height(), 104);
    // The figure is 0.19 of the scene's height: 104 × 0.19 = 19.76. A height of 1000 would give
    // 190, so the compact figure stops at 21.
    EXPECT_DOUBLE_EQ(compact.figure, 19.76);
    EXPECT_DOUBLE_EQ(AscentView::layout(QSizeF(2000, 1000), true).figure, 21);
}

TEST(AscentView, DrawsTheClimbAtFixedTimes)
{
    const PomodoroEngine running = runningFor(0, 100);
    struct Case
    {
        const char *golden;
        double uptime;
        bool animating;
        ColorScheme scheme;
    };
    // The session starts at uptime 100, so the second case shows the climb at 430.6 / 1000 of its
    // way.
    const Case cases[] = {
        {"ascent-start-light.png", 100, false, ColorScheme::light},
        {"ascent-walking-dark.png", 100 + 430.6, true, ColorScheme::dark},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const QImage image = test::renderScene(QSize(400, 300), [&](QPainter &painter, QRectF r) {
            AscentView::paint(painter, r.size(), running, c.uptime, false, c.animating, c.scheme);
        });
        EXPECT_TRUE(test::matchesGoldenImage(image, QString::fromLatin1(c.golden)));
    }

    // The head stands where the placing rule puts the figure, at the start of the trail.
    const QImage start = test::renderScene(QSize(400, 300), [&](QPainter &painter, QRectF r) {
        AscentView::paint(painter, r.size(), running, 100, false, false, ColorScheme::light);
    });
    const AscentView::Layout l = AscentView::layout(QSizeF(400, 300), false);
    const double u = l.figure / 100;
    // With u = 0.27664 and the scene's corner at (140, 77.2), the point is (182.98, 164.73);
    // rounding down picks the pixel that contains it, (182, 164).
    const QPoint head(qFloor(l.scene.left() + 0.16 * l.scene.width() + 5 * u),
                      qFloor(l.scene.top() + 0.775 * l.scene.height() - 91.5 * u));
    EXPECT_EQ(start.pixel(head), OmbrelTheme::ink().resolve(ColorScheme::light).rgb());

    // A view not laid out yet has no scene to draw.
    const QImage empty = test::renderScene(QSize(8, 8), [&](QPainter &painter, QRectF) {
        AscentView::paint(painter, QSizeF(0, 0), running, 300, false, true, ColorScheme::light);
        AscentView::paint(painter, QSizeF(400, 0), running, 300, true, true, ColorScheme::light);
    });
    EXPECT_EQ(empty, test::renderScene(QSize(8, 8), [](QPainter &, QRectF) {}));
}

TEST(AscentView, AnimatesOnlyWhileVisibleRunningAndMotionIsAllowed)
{
    test::FakeUptime uptime;
    uptime.value = 100;
    test::FakeMotionPreference motion;
    QWidget window;
    window.resize(400, 300);
    // The window owns the view. The clock and the preference are declared before the window, so
    // they are destroyed after the view that was given them.
    auto *view = new AscentView(uptime, &motion, &window);
    view->resize(400, 300);
    view->setTimer(runningFor(0, 100));
    EXPECT_FALSE(view->isAnimating()) << "not on screen yet";

    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Activation arrives through the event loop, so it is polled with a time limit. The changes of
    // preference, timer and visibility that follow must show at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isAnimating(); }, 2000));
    EXPECT_TRUE(view->isAnimating());

    motion.set(true);
    EXPECT_FALSE(view->isAnimating());
    motion.set(false);
    EXPECT_TRUE(view->isAnimating());

    PomodoroEngine paused = runningFor(10, 100);
    (void)paused.pause(10, 110);
    view->setTimer(paused);
    EXPECT_FALSE(view->isAnimating());
    view->setTimer(runningFor(10, 100));
    EXPECT_TRUE(view->isAnimating());

    view->hide();
    EXPECT_FALSE(view->isAnimating());
    view->show();
    EXPECT_TRUE(view->isAnimating());

    // The full layout stops while its window is not active; the compact one keeps going.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isAnimating(); }, 2000));
    view->setCompact(true);
    EXPECT_TRUE(view->isAnimating());
}
