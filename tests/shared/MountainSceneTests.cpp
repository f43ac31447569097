/*
 * Checks the terrain curve, the figure placed on it and the tinted backdrop, first as numbers and
 * then as rendered pixels. AscentTrail turns progress into a horizontal fraction of the scene and
 * that into a vertical one; the figure's frame, the slope under its feet and the expected head
 * position all rest on these two steps. Poses are in figure units, a hundredth of the canvas
 * width, with the origin on the ground line and y growing downwards. Golden images cover the look,
 * while single head pixels pin the placement.
 */
#include "AscentTrail.h"
#include "Hiker.h"
#include "MountainBackdrop.h"
#include "MountainLandscape.h"
#include "OmbrelTheme.h"
#include "RenderTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ombrel;

namespace {

// The tolerance applies to x and y separately, not to the distance between the points.
void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// Stops at the first pixel with any alpha. An image without pixels counts as transparent.
bool isTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

TEST(AscentTrail, TerrainCurveAtItsKnownPoints)
{
    struct Case
    {
        double x;
        double y;
        double tolerance;
    };
    // y is a fraction of the height counted from the top, so the summit at 0.245 lies above the
    // start at 0.775. Left of the start the line continues downwards: at 0 it is 0.775 + 0.12 *
    // 0.16 / 0.66 = 0.8040909. Halfway along the trail, at 0.49, both sine terms vanish and leave
    // 0.775 - 0.265 = 0.51.
    const Case cases[] = {
        {0.16, 0.775, 1e-12},
        {0.82, 0.245, 1e-12},
        {0.0, 0.775 + 0.12 * (0.16 / (0.82 - 0.16)), 1e-12},
        {0.0, 0.8040909, 1e-7},
        {1.0, 0.5106086, 1e-7},
        {0.49, 0.775 - 0.53 * 0.5 + 0.022 * std::sin(2 * M_PI) + 0.006 * std::sin(5 * M_PI), 1e-12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(AscentTrail::altitudeY(c.x), c.y, c.tolerance);
    }
    // The three pieces meet: no jump at either end of the trail.
    for (double joint : {AscentTrail::start, AscentTrail::summit})
        EXPECT_NEAR(
            AscentTrail::altitudeY(joint - 1e-9), AscentTrail::altitudeY(joint + 1e-9), 1e-7);
    // NaN compares false with both joints, yet it must come out as NaN and not as a believable
    // altitude from one of the pieces.
    EXPECT_TRUE(std::isnan(AscentTrail::altitudeY(std::numeric_limits<double>::quiet_NaN())));
}

TEST(AscentTrail, ProgressMovesFromTheStartToTheSummitAndTheFigureStandsOnTheLine)
{
    EXPECT_DOUBLE_EQ(AscentTrail::xForProgress(0), 0.16);
    EXPECT_DOUBLE_EQ(AscentTrail::xForProgress(1), 0.82);
    // Progress is linear between the two ends: 0.16 + 0.5 * 0.66 = 0.49.
    EXPECT_DOUBLE_EQ(AscentTrail::xForProgress(0.5), 0.49);

    const QSizeF scene(400, 200);
    // The ground line is at 0.775 * 200 = 155. A frame 40 wide is 48 tall and centred half a width
    // above that line, at 135, so its top is at 111, and 111 + 1.1 * 40 gives 155 again.
    const QRectF frame = AscentTrail::figureFrame(0.16, scene, 40);
    EXPECT_DOUBLE_EQ(frame.width(), 40);
    EXPECT_DOUBLE_EQ(frame.height(), 48);
    EXPECT_DOUBLE_EQ(frame.center().x(), 64);
    EXPECT_DOUBLE_EQ(frame.center().y(), 0.775 * 200 - 20);
    // The hiker puts its feet 1.1 widths below the top of its canvas.
    EXPECT_DOUBLE_EQ(frame.top() + 1.1 * frame.width(), 0.775 * 200);
}

TEST(Hiker, StandingNeverMovesAndWalkingRepeatsEveryStride)
{
    const QSizeF terrain(400, 200);
    const auto standing = Hiker(0, false, 0.3, terrain).pose(40);
    const auto later = Hiker(17.3, false, 0.3, terrain).pose(40);
    // pose returns an empty optional when it cannot place the figure, so each result is tested
    // before it is read.
    ASSERT_TRUE(standing && later);
    for (std::size_t n = 0; n < standing->strokes.size(); ++n) {
        SCOPED_TRACE(n);
        // Exact equality is intended: without walking, the elapsed time must not enter the
        // calculation at all.
        EXPECT_EQ(standing->strokes[n].from, later->strokes[n].from);
        EXPECT_EQ(standing->strokes[n].to, later->strokes[n].to);
    }

    for (double elapsed : {0.0, 0.4, 1.9}) {
        SCOPED_TRACE(elapsed);
        const auto now = Hiker(elapsed, true, 0.3, terrain).pose(40);
        // A full stride takes 2.5 seconds. The tolerance of 1e-6 leaves room for the rounding that
        // the different elapsed times bring.
        const auto stride = Hiker(elapsed + 2.5, true, 0.3, terrain).pose(40);
        const auto half = Hiker(elapsed + 1.25, true, 0.3, terrain).pose(40);
        ASSERT_TRUE(now && stride && half);
        for (std::size_t n = 0; n < now->strokes.size(); ++n) {
            expectNear(now->strokes[n].from, stride->strokes[n].from, 1e-6);
            expectNear(now->strokes[n].to, stride->strokes[n].to, 1e-6);
        }
        // Half a stride later the legs have swapped: the poses differ.
        EXPECT_GT(std::abs(now->strokes[6].from.x() - half->strokes[6].from.x()), 1.0);
    }
}

TEST(Hiker, StandingPoseFollowsTheSlopeAndBendsTheKneesForwards)
{
    // Standing: c = 0.42, hipY = -47, lean = 2; mid-trail the ground rises to the right.
    const QSizeF terrain(400, 200);
    const double x = 0.49;
    const double cw = 40;
    // One figure unit in pixels: 0.4 on a canvas 40 wide.
    const double u = cw / 100;
    const auto pose = Hiker(0, false, x, terrain).pose(cw);
    ASSERT_TRUE(pose);
    // Ground height d units to the side of the figure, relative to the ground under it, in figure
    // units and negative where the terrain rises. For d = 10 the offset is 4 pixels, or 0.01 of
    // the width of 400; the altitude difference is then scaled by the height to pixels and divided
    // by u.
    auto ground = [&](double d) {
        return (AscentTrail::altitudeY(x + d * u / terrain.width()) - AscentTrail::altitudeY(x)) *
               terrain.height() / u;
    };
    // The stroke indexes are part of what this test fixes: 0 is the stick, 1 and 2 end at the back
    // knee and foot, 4 and 5 at the front knee and foot.
    const QPointF back = pose->strokes[2].to;
    const QPointF front = pose->strokes[5].to;
    // The feet are 15 * 0.42 = 6.3 units either side of the origin, each 2 units above the ground
    // at its own place.
    expectNear(back, QPointF(-15 * 0.42, ground(-15 * 0.42) - 2));
    expectNear(front, QPointF(15 * 0.42, ground(15 * 0.42) - 2));
    EXPECT_LT(front.y(), back.y());

    // The stick runs from just above the hand to the ground under its tip.
    const double shoulderY = -47 - 31;
    // With the shoulder at -78 the hand is at (11.22, -56). The stick therefore starts at (12.22,
    // -60) and its tip is at x = 7.22, a little beyond the front foot at 6.3, where the ground has
    // a height of its own.
    const QPointF hand(13 + 2 - 9 * 0.42, shoulderY + 22);
    expectNear(pose->strokes[0].from, hand + QPointF(1, -4));
    expectNear(pose->strokes[0].to, QPointF(hand.x() - 4, ground(hand.x() - 4)));
    EXPECT_NE(pose->strokes[0].to.y(), front.y());
    EXPECT_NE(pose->strokes[0].to.y(), back.y());

    // The front leg is bent: two segments of 23, the knee forwards of the middle. The back foot
    // stands lower, down the slope, out of the leg's reach: that leg is straight.
    const QPointF hip(-2, -47);
    const QPointF frontKnee = pose->strokes[4].to;
    EXPECT_NEAR(std::hypot(frontKnee.x() - hip.x(), frontKnee.y() - hip.y()), 23, 1e-9);
    EXPECT_NEAR(std::hypot(front.x() - frontKnee.x(), front.y() - frontKnee.y()), 23, 1e-9);
    EXPECT_GT(frontKnee.x(), (hip.x() + front.x()) / 2);
    // Two segments of 23 reach 46 at most. Beyond that the knee goes to the midpoint of hip and
    // foot and the foot stays on the ground, so the drawn leg is slightly longer than its
    // segments.
    ASSERT_GT(std::hypot(back.x() - hip.x(), back.y() - hip.y()), 46);
    expectNear(pose->strokes[1].to, (hip + back) / 2);
    // This ellipse box has its centre at (5, -91.5), the point the rendering tests sample for the
    // head.
    EXPECT_EQ(pose->head, QRectF(-2, shoulderY - 22, 14, 17));
}

TEST(Hiker, NothingIsPlacedOnAnEmptyCanvasOrTerrain)
{
    EXPECT_FALSE(Hiker(0, true, 0.3, QSizeF(400, 200)).pose(0));
    EXPECT_FALSE(Hiker(0, true, 0.3, QSizeF(0, 200)).pose(40));
    EXPECT_FALSE(Hiker(0, true, 0.3, QSizeF(400, 0)).pose(40));
    const QImage image = test::renderScene(QSize(40, 48), [](QPainter &painter, QRectF rect) {
        Hiker(1, true, 0.3, QSizeF()).paint(painter, rect, ColorScheme::light);
        Hiker(1, true, 0.3, QSizeF(400, 200))
            .paint(painter, QRectF(rect.topLeft(), QSizeF(0, 0)), ColorScheme::light);
        MountainBackdrop::paint(painter, QRectF(), ColorScheme::light);
        // The rectangle is usable here; it is the null picture that must leave nothing painted.
        MountainBackdrop::paint(painter, rect, ColorScheme::light, QImage());
    });
    EXPECT_TRUE(isTransparent(image));
}

TEST(Hiker, DrawsTheFigureInBothSchemes)
{
    struct Case
    {
        const char *golden;
        double elapsed;
        bool walking;
        ColorScheme scheme;
    };
    const Case cases[] = {
        {"hiker-standing-light.png", 0, false, ColorScheme::light},
        {"hiker-standing-dark.png", 0, false, ColorScheme::dark},
        {"hiker-walking-light.png", 0.4, true, ColorScheme::light},
        {"hiker-walking-dark.png", 1.6, true, ColorScheme::dark},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const QImage image =
            test::renderScene(QSize(100, 120), [&](QPainter &painter, QRectF rect) {
                Hiker(c.elapsed, c.walking, 0.45, QSizeF(600, 300)).paint(painter, rect, c.scheme);
            });
        EXPECT_TRUE(test::matchesGoldenImage(image, QString::fromLatin1(c.golden)));
        // The head is solid ink: standing, its centre is at (5, -91.5) figure units.
        if (!c.walking) {
            // On a canvas 100 wide one unit is one pixel and the origin is at (50, 110). The
            // head's centre falls at (55, 18.5), which lies in pixel row 18.
            EXPECT_EQ(image.pixel(50 + 5, 110 - 92), OmbrelTheme::ink().resolve(c.scheme).rgb());
        }
    }
}

TEST(MountainBackdrop, PaintsTheRockColourThroughThePicturesAlpha)
{
    const QImage &picture = MountainLandscape::image();
    ASSERT_EQ(picture.size(), MountainLandscape::kApplicationSize);
    // The pixel of the picture with the most coverage shows the rock colour, unpremultiplied.
    QPoint densest;
    int alpha = 0;
    // Only every third pixel in each direction is visited, so this finds the densest of the
    // samples. The strict comparison keeps the first among equals.
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if (qAlpha(picture.pixel(x, y)) > alpha) {
                alpha = qAlpha(picture.pixel(x, y));
                densest = QPoint(x, y);
            }
    // High alpha keeps the rounding of premultiplied colour small. At 200, one step of a stored
    // channel is 255 / 200 = 1.275 levels after unpremultiplying, which the tolerance of 2 below
    // can absorb.
    ASSERT_GT(alpha, 200);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor rock = OmbrelTheme::rock().resolve(scheme);
        const QImage tinted = MountainBackdrop::tint(picture, rock);
        const QColor shown = QColor::fromRgba(qUnpremultiply(tinted.pixel(densest)));
        EXPECT_EQ(shown.alpha(), alpha);
        EXPECT_NEAR(shown.red(), rock.red(), 2);
        EXPECT_NEAR(shown.green(), rock.green(), 2);
        EXPECT_NEAR(shown.blue(), rock.blue(), 2);
    }
}

TEST(MountainScene, HikerStandsOnTheTrailOverTheBackdrop)
{
    const QSize scene(480, 240);
    for (const double progress : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(progress);
        const double x = AscentTrail::xForProgress(progress);
        const double g = 36;
        const QRectF frame = AscentTrail::figureFrame(x, QSizeF(scene), g);
        const QImage image = test::renderScene(scene, [&](QPainter &painter, QRectF rect) {
            MountainBackdrop::paint(painter, rect, ColorScheme::light);
            // The terrain size is that of the whole scene although the figure is painted into the
            // small frame; the slope under the feet has to match the backdrop, not the canvas.
            Hiker(0, false, x, rect.size()).paint(painter, frame, ColorScheme::light);
        });
        if (progress == 0.5) {
            EXPECT_TRUE(test::matchesGoldenImage(image, QStringLiteral("scene-progress-50.png")));
        }
        // The head sits where the placing rule puts it, 91.5 units above the terrain line.
        const double u = g / 100;
        // At progress 0, x is 0.16 and u is 0.36: 76.8 + 1.8 = 78.6 across and 186 - 32.94 =
        // 153.06 down, so the pixel holding that point is (78, 153).
        const QPoint head(qFloor(x * scene.width() + 5 * u),
                          qFloor(AscentTrail::altitudeY(x) * scene.height() - 91.5 * u));
        EXPECT_EQ(image.pixel(head), OmbrelTheme::ink().resolve(ColorScheme::light).rgb());
    }
}
