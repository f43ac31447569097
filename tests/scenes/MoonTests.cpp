/*
 * Checks the moon from its grains to its picture. The generated grains are compared with a
 * reference file, then MoonDust's measures, and then its images at chosen values of fullness,
 * loose and time, both pixel by pixel and against golden images. SetupMoon's rectangles are
 * checked against the same measures, since the disc has to fill the moon's place exactly.
 * Everything is drawn at a given time, so no clock or window is needed.
 */
#include "RenderTest.h"
#include "scenes/MoonDust.h"
#include "scenes/MoonGrains.h"
#include "scenes/SetupMoon.h"

#include "OmbrelTheme.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

using namespace ombrel;

namespace {

// The values written by tests/scenes/reference/moon_reference.py, a Python transcription of
// the two generators that shares no code with them.
struct GrainReference
{
    // -1 stays when the file cannot be opened or has no such line, which lets the test tell an
    // unread reference from a wrong grain.
    int discCandidates = -1;
    QByteArray discDigest;
    QByteArray driftDigest;
    // Single grains, keyed by the set's name, "disc" or "drift", and the index within it.
    std::map<std::pair<QString, int>, MoonGrain> grains;
};

// Reads one entry per line, told apart by its first word and its number of fields; a line that
// fits none is passed over. A file that cannot be opened gives the default values, and it is the
// caller that turns those into a failure.
GrainReference readGrainReference()
{
    GrainReference reference;
    QFile file(QStringLiteral(OMBREL_GOLDEN_DIR "/moon-grains.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return reference;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (f.size() == 2 && f[0] == u"disc-candidates")
            reference.discCandidates = f[1].toInt();
        else if (f.size() == 2 && f[0] == u"disc-sha256")
            reference.discDigest = f[1].toLatin1();
        else if (f.size() == 2 && f[0] == u"drift-sha256")
            reference.driftDigest = f[1].toLatin1();
        else if (f.size() == 6 && (f[0] == u"disc" || f[0] == u"drift"))
            // Seventeen significant digits read back to the very double that was written.
            reference.grains[{f[0], f[1].toInt()}] = {
                f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble()};
    }
    return reference;
}

// Hashes the exact bytes of each grain's angle, radius, size and phase, in that order. One changed
// bit, or two grains swapped, gives another digest, so the order of the fields must stay that of
// the reference.
QByteArray digest(const std::vector<MoonGrain> &grains)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const MoonGrain &g : grains) {
        for (double v : {g.angle, g.radius, g.size, g.phase}) {
            char bytes[sizeof(double)];
            std::memcpy(bytes, &v, sizeof v); // little-endian on every machine we build for
            hash.addData(QByteArrayView(bytes, sizeof bytes));
        }
    }
    return hash.result().toHex();
}

// Draws the dust over the whole of a square image, so the canvas that MoonDust measures is `side`
// pixels wide and high.
QImage moon(const MoonDust &dust, int side, ColorScheme scheme = ColorScheme::light)
{
    return test::renderScene(QSize(side, side), [&](QPainter &painter, QRectF rect) {
        dust.paint(painter, rect, scheme);
    });
}

// Whether any pixel farther than `radius` from the centre has some alpha.
bool coveredBeyond(const QImage &image, double radius)
{
    // Distances are taken from the middle of each pixel, hence the added 0.5: in an image 170 wide
    // the centre is at 85, between two pixels.
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius &&
                qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(MoonGrains, MatchTheIndependentTranscription)
{
    const GrainReference reference = readGrainReference();
    ASSERT_GT(reference.discCandidates, 0) << "unreadable reference";

    const MoonGrains::DiscBuild disc = MoonGrains::buildDisc();
    const std::vector<MoonGrain> drift = MoonGrains::buildDrift();
    // Fatal, because the loop below indexes both sets with numbers from the file.
    ASSERT_EQ(disc.grains.size(), 6000u);
    ASSERT_EQ(drift.size(), 900u);
    EXPECT_EQ(disc.candidates, reference.discCandidates);
    // The single grains show where the sets part; the digests below cover all the others.
    for (const auto &[key, grain] : reference.grains) {
        SCOPED_TRACE(key.first.toStdString() + " " + std::to_string(key.second));
        const MoonGrain &actual = key.first == u"disc" ? disc.grains[std::size_t(key.second)]
                                                       : drift[std::size_t(key.second)];
        EXPECT_EQ(actual, grain);
    }
    EXPECT_EQ(digest(disc.grains), reference.discDigest);
    EXPECT_EQ(digest(drift), reference.driftDigest);

    // The shared sets are those builds, and the first drift grain is the documented one.
    EXPECT_EQ(MoonGrains::disc(), disc.grains);
    EXPECT_EQ(MoonGrains::drift(), drift);
    EXPECT_NEAR(drift[0].angle, 0.227053, 5e-7);
    EXPECT_NEAR(drift[0].radius, 0.673590, 5e-7);
    EXPECT_NEAR(drift[0].size, 0.364498, 5e-7);
    EXPECT_NEAR(drift[0].phase, 0.132915, 5e-7);
}

TEST(MoonDust, DiscMeasuresFollowTheCanvasAndFullness)
{
    // The radius is the canvas side divided by 3.4 at fullness 1: 170 / 3.4 = 50.
    const MoonDust::Metrics full = MoonDust::metrics(QSizeF(170, 170), 1);
    EXPECT_NEAR(full.radius, 50, 1e-12);
    EXPECT_EQ(full.discGrains, 3500);
    EXPECT_NEAR(full.grainScale, 1.2127, 1e-4);

    const MoonDust::Metrics resting = MoonDust::metrics(QSizeF(300, 170), 0);
    // At fullness 0 the radius shrinks to 0.74 of that, 37 here. The shorter side counts, 170 and
    // not 300.
    EXPECT_NEAR(resting.radius, 0.74 * 170 / 3.4, 1e-12);

    // 6000 is the whole disc set, so a larger canvas has no further grains to draw.
    EXPECT_EQ(MoonDust::metrics(QSizeF(340, 340), 1).discGrains, 6000);
    const MoonDust::Metrics tiny = MoonDust::metrics(QSizeF(4, 4), 0);
    // Small canvases meet lower limits: the grain scale stops at 0.55, and even an empty canvas is
    // given 900 grains by the measures. That nothing is drawn there is decided elsewhere.
    EXPECT_EQ(tiny.grainScale, 0.55);
    EXPECT_EQ(MoonDust::metrics(QSizeF(0, 0), 0).discGrains, 900);
}

TEST(MoonDust, StillMoonDoesNotMoveAndOnlyTheRingFollowsLoose)
{
    // The still moon: nothing moves between frames.
    EXPECT_EQ(moon(MoonDust(0, 0, 0), 170), moon(MoonDust(0, 0, 0), 170));

    // The ring is drawn only above loose 0.01. Full, the disc's pixels end within R = 50 plus
    // a grain and a pixel; the ring reaches from 1.032 R to 1.137 R.
    EXPECT_EQ(moon(MoonDust(1, 0.01, 0), 170), moon(MoonDust(1, 0, 0), 170));
    // 53 leaves 3 pixels beyond the disc's edge at 50 and still lies within the ring, which spans
    // 51.6 to 56.85. One step of loose, from 0.01 to 0.011, therefore decides the result.
    EXPECT_FALSE(coveredBeyond(moon(MoonDust(1, 0.01, 0), 170), 53));
    EXPECT_TRUE(coveredBeyond(moon(MoonDust(1, 0.011, 0), 170), 53));

    // At rest the ring spreads from 1.15 R to 2.28 R (R = 0.74 × 50).
    const QImage resting = moon(MoonDust(0, 1, 0), 340);
    // On a 340 canvas R is 2 × 37 = 74, so grains must appear beyond 148.
    EXPECT_TRUE(coveredBeyond(resting, 2 * 0.74 * 50 * 2.0));
    // The limit is 74 × 2.28 + 1.5 = 170.22, just over half the image's side, so only pixels
    // towards the corners could exceed it.
    EXPECT_FALSE(coveredBeyond(resting, 2 * 0.74 * 50 * 2.28 + 1.5));

    // Full: the disc and the ring gathered just outside it, within 1.137 R (plus a grain).
    const QImage full = moon(MoonDust(1, 1, 0), 170);
    EXPECT_TRUE(coveredBeyond(full, 50 * 1.03));
    EXPECT_FALSE(coveredBeyond(full, 50 * 1.137 + 1.5));
}

TEST(MoonDust, DiscIsTheAccentAtItsOpacity)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Fullness 1 and loose 0 leave the ring out, so the densest pixel belongs to the disc.
        const QImage image = moon(MoonDust(1, 0, 0), 340, scheme);
        int alpha = 0;
        QPoint densest;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > alpha) {
                    alpha = qAlpha(image.pixel(x, y));
                    densest = QPoint(x, y);
                }
        // Where grains cover a pixel fully, it shows the accent at 0.94.
        EXPECT_NEAR(alpha, 0.94 * 255, 1.5);
        // A premultiplied image holds colours already scaled by alpha. They are divided by it
        // again before the comparison with the accent, and the tolerance of 2 takes up the
        // rounding to 8 bits.
        const QColor shown = QColor::fromRgba(qUnpremultiply(image.pixel(densest)));
        const QColor accent = OmbrelTheme::accent().resolve(scheme);
        EXPECT_NEAR(shown.red(), accent.red(), 2);
        EXPECT_NEAR(shown.green(), accent.green(), 2);
        EXPECT_NEAR(shown.blue(), accent.blue(), 2);
    }
}

TEST(MoonDust, DrawsTheMoonAtFixedTimes)
{
    struct Case
    {
        const char *golden;
        MoonDust dust;
        ColorScheme scheme;
    };
    const Case cases[] = {
        {"moon-still-light.png", MoonDust(0, 0, 0), ColorScheme::light},
        {"moon-breathing-dark.png", MoonDust(0.6, 1, 3.2), ColorScheme::dark},
        {"moon-full-light.png", MoonDust(1, 1, 7.5), ColorScheme::light},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(
            test::matchesGoldenImage(moon(c.dust, 200, c.scheme), QString::fromLatin1(c.golden)));
    }
}

TEST(MoonDust, NothingIsDrawnOnAnEmptyCanvas)
{
    // Both calls draw into the same image, so a mark from either one shows. The second canvas is
    // 10 high but infinitely wide: looking at the shorter side alone would not rule it out.
    const QImage image = test::renderScene(QSize(20, 20), [](QPainter &painter, QRectF rect) {
        MoonDust(1, 1, 2).paint(painter, QRectF(rect.center(), QSizeF(0, 10)), ColorScheme::light);
        MoonDust(1, 1, 2).paint(painter, QRectF(0, 0, qInf(), 10), ColorScheme::light);
    });
    EXPECT_TRUE(image == test::renderScene(QSize(20, 20), [](QPainter &, QRectF) {}));
}

TEST(SetupMoon, PlacesTheMoonInTheLandscapeAndTheCanvasAroundIt)
{
    const QRectF moonRect = SetupMoon::frame(QRectF(100, 50, 400, 200));
    // The moon's centre is 148 to the right of the landscape's corner and 42 below it, which gives
    // the square (223, 67, 50, 50).
    EXPECT_EQ(moonRect, QRectF(100 + 148 - 25, 50 + 42 - 25, 50, 50));
    const QRectF canvas = SetupMoon::canvas(QRectF(0, 0, 100, 100));
    // The canvas adds 35 on each side of a moon 100 wide, room for the grains outside the disc.
    // Its side of 170 is what makes the radius 170 / 3.4 = 50, half the moon.
    EXPECT_EQ(canvas, QRectF(-35, -35, 170, 170));
    // The disc at fullness 1 exactly fills the moon rectangle.
    EXPECT_NEAR(MoonDust::metrics(canvas.size(), 1).radius, 50, 1e-12);
}

TEST(MoonDust, InterpolatesFullnessAndLooseButNotTime)
{
    const MoonDust mid = MoonDust::interpolated(MoonDust(0, 1, 2), MoonDust(1, 0, 9), 0.25);
    EXPECT_DOUBLE_EQ(mid.fullness(), 0.25);
    EXPECT_DOUBLE_EQ(mid.loose(), 0.75);
    // The time comes from the second moon as it is; blended, it would be 2 + 0.25 × 7 = 3.75.
    EXPECT_DOUBLE_EQ(mid.time(), 9);
}
