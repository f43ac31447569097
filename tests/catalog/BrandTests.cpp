/*
 * Checks the brand's colours, fonts, mark, landscape and button, with exact values for
 * calculations and with sampled pixels and golden images for painting. The landscape tests follow
 * one path: art is looked up in a list of folders, optionally inked for the light scheme, and
 * painted with fades, with a clip's frame laid over one patch. The view around it holds a clip
 * player while it is shown, has a clip and may move. One test changes the application-wide
 * appearance and sets it back to the system's before it ends.
 */
#include "BrandTheme.h"
#include "SystemColorScheme.h"
#include "scenes/BrandedButton.h"
#include "scenes/LandscapeArt.h"
#include "scenes/OliveBreeze.h"
#include "scenes/OliveInk.h"
#include "scenes/OmbrelMark.h"
#include "scenes/QuietLandscape.h"

#include "DesktopDeadline.h"
#include "FileContents.h"
#include "RenderTest.h"
#include "TemporaryFolder.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// The hash is 64-bit FNV-1a, so a text keeps its colour from run to run. The expected colours
// match the hash modulo six as a place in the palette: the hash of "a" leaves 4, which is pink,
// and that of the empty text leaves 5, which is cyan.
TEST(BrandTheme, StableColourFollowsTheHashOfTheBytes)
{
    struct Case
    {
        const char *text;
        std::uint64_t hash;
        const AdaptiveColor *color;
    } cases[] = {
        {"", 0xcbf29ce484222325ull, &OmbrelTheme::cyan()},
        {"a", 0xaf63dc4c8601ec8cull, &OmbrelTheme::pink()},
        {"abc", 0xe71fa2190541574bull, &OmbrelTheme::amber()},
        {"Work", 0x9ae6ef0237d899a0ull, &OmbrelTheme::accent()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BrandTheme::stableHash(c.text), c.hash);
        // Compares addresses, so the very same colour object must come back and not one that
        // merely looks equal.
        EXPECT_EQ(&BrandTheme::stableColor(c.text), c.color);
    }
    // Bytes above 0x7F count as unsigned: a signed char would give another hash.
    std::uint64_t expected = 0xcbf29ce484222325ull;
    for (unsigned char byte : {0xC3u, 0xA9u}) {
        // XOR comes before the multiplication; the other order is a different hash. A signed 0xC3
        // would widen to a value with all upper bits set and change far more than the low byte.
        expected ^= byte;
        expected *= 0x100000001b3ull;
    }
    EXPECT_EQ(BrandTheme::stableHash("\xC3\xA9"), expected);
}

// The palette's order counts as well as its contents, since a colour picked by place would change
// for existing names if two entries were swapped.
TEST(BrandTheme, PaletteAndCategoryColours)
{
    const auto &palette = BrandTheme::palette();
    const AdaptiveColor *expected[] = {&OmbrelTheme::accent(),
                                       &OmbrelTheme::focus(),
                                       &OmbrelTheme::violet(),
                                       &OmbrelTheme::amber(),
                                       &OmbrelTheme::pink(),
                                       &OmbrelTheme::cyan()};
    for (std::size_t i = 0; i < palette.size(); ++i)
        EXPECT_EQ(palette[i], expected[i]) << i;

    // Category names match exactly. A different case or a trailing space gives the muted colour,
    // which is not in the palette and so cannot be confused with a stable colour.
    struct Case
    {
        const char *category;
        const AdaptiveColor *color;
    } cases[] = {
        {"Work", &OmbrelTheme::accent()},
        {"Communication", &OmbrelTheme::amber()},
        {"Learning", &OmbrelTheme::violet()},
        {"Entertainment", &OmbrelTheme::pink()},
        {"Other", &OmbrelTheme::cyan()},
        {"Uncategorized", &OmbrelTheme::muted()},
        {"work", &OmbrelTheme::muted()},
        {"", &OmbrelTheme::muted()},
        {"Work ", &OmbrelTheme::muted()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(&BrandTheme::categoryColor(c.category), c.color);
    }
}

TEST(BrandTheme, SerifIsASerifFaceAtThePixelSize)
{
    // The size is in pixels rather than points, so it does not vary with the screen's resolution.
    // The style hint asks for another serif face where the wanted family is not installed.
    const QFont font = BrandTheme::serif(44);
    EXPECT_EQ(font.pixelSize(), 44);
    EXPECT_EQ(font.styleHint(), QFont::Serif);
    EXPECT_EQ(font.weight(), QFont::Normal);
}

TEST(OmbrelMark, RaysFanOverTheUpperHalfCircle)
{
    const std::vector<QLineF> rays = rayMarkSegments(100, 60, 24);
    // Twenty-four steps make 25 rays because both ends of the half circle get one. The steps are
    // 180 / 24 = 7.5 degrees.
    ASSERT_EQ(rays.size(), 25u);
    // The centre lies at (50, 52.5), below the middle of the 60 high frame, to leave room for the
    // fan above it. Rays run from 14 to 47 units away from it.
    const QPointF centre(50, 22.5 + 30);
    // First ray to the right, the middle one straight up, the last to the left.
    EXPECT_NEAR(rays.front().p1().x(), centre.x() + 14, 1e-9);
    EXPECT_NEAR(rays.front().p2().x(), centre.x() + 47, 1e-9);
    EXPECT_NEAR(rays.front().p2().y(), centre.y(), 1e-9);
    // Image coordinates grow downwards, so a ray pointing up ends at a smaller y: 52.5 - 47 = 5.5.
    EXPECT_NEAR(rays[12].p1().y(), centre.y() - 14, 1e-9);
    EXPECT_NEAR(rays[12].p2().y(), centre.y() - 47, 1e-9);
    EXPECT_NEAR(rays[12].p2().x(), centre.x(), 1e-9);
    EXPECT_NEAR(rays.back().p2().x(), centre.x() - 47, 1e-9);
    // The small allowance is for the two level rays, whose sine need not come out as exactly zero.
    for (const QLineF &ray : rays)
        EXPECT_LE(ray.p2().y(), centre.y() + 1e-9);
    // 7.5 degrees apart.
    EXPECT_NEAR(rays[0].angleTo(rays[1]), 7.5, 1e-9);
    EXPECT_EQ(rayMarkSegments(22, 16, 12).size(), 13u);
    // Zero steps give an empty list, not the single ray that "steps plus one" would suggest.
    EXPECT_TRUE(rayMarkSegments(22, 16, 0).empty());
}

TEST(OmbrelMark, RendersAgainstGoldenImages)
{
    const QImage mark = test::renderScene(QSize(88, 88), [](QPainter &painter, QRectF frame) {
        paintOmbrelMark(painter, frame, QColor(0x22, 0x24, 0x20));
    });
    EXPECT_TRUE(test::matchesGoldenImage(mark, u"mark-88.png"_s));

    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage tray = trayMarkImage(Qt::black, ratio);
        // The pixel size grows with the ratio while the logical size stays: at 2.0 the image has
        // 44 by 32 pixels and still measures 22 by 16.
        EXPECT_EQ(tray.size(), QSize(qRound(22 * ratio), qRound(16 * ratio)));
        EXPECT_EQ(tray.deviceIndependentSize(), QSizeF(22, 16));
        EXPECT_TRUE(test::matchesGoldenImage(tray, u"tray-mark@%1x.png"_s.arg(int(ratio))));
    }
}

TEST(OmbrelMark, TrayIconsContrastWithTheirPanel)
{
    // The scheme passed in is the panel's, not the mark's, so a light panel gets dark strokes and
    // a dark panel light ones.
    const QImage onLight = trayMarkIcon(ColorScheme::light).pixmap(QSize(22, 16)).toImage();
    const QImage onDark = trayMarkIcon(ColorScheme::dark).pixmap(QSize(22, 16)).toImage();
    // The topmost ray's outer end is solid stroke in both.
    const QColor light = onLight.pixelColor(11, 3);
    const QColor dark = onDark.pixelColor(11, 3);
    // A pixel with little coverage says nothing reliable about its colour, so the alpha is checked
    // before the lightness.
    EXPECT_GT(light.alpha(), 120);
    EXPECT_GT(dark.alpha(), 120);
    EXPECT_LT(light.lightness(), 80);
    EXPECT_GT(dark.lightness(), 200);
    // Both calls must return the same object, so the icon is kept per scheme and not built again
    // on each call.
    EXPECT_EQ(&trayMarkIcon(ColorScheme::dark), &trayMarkIcon(ColorScheme::dark));
}

TEST(OliveInk, TurnsBrightArtDarkAndKeepsAlpha)
{
    // Each channel is its own bias minus a shared weighted brightness. For grey 128 that
    // brightness is 1.13 * 128 / 255, about 0.567, which gives about 121, 117 and 111: a warm
    // grey. White falls below zero and is clamped to 0, and black rises above one and is clamped
    // to 255.
    const auto expected = [](int r, int g, int b, double bias) {
        const double v = bias - (0.24 * r + 0.81 * g + 0.08 * b) / 255.0;
        return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    struct Case
    {
        QRgb in;
    } cases[] = {{qRgba(255, 255, 255, 255)},
                 {qRgba(0, 0, 0, 255)},
                 {qRgba(128, 128, 128, 255)},
                 {qRgba(244, 238, 223, 255)},
                 {qRgba(200, 40, 10, 255)},
                 {qRgba(10, 200, 250, 128)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, c.in);
        // Converted to plain ARGB32 so that the channels are compared as straight colour values.
        // This matters for the half-transparent case, where premultiplied values would be about
        // half as large.
        const QRgb out = OliveInk::apply(image).convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
        const int r = qRed(c.in), g = qGreen(c.in), b = qBlue(c.in);
        EXPECT_NEAR(qRed(out), expected(r, g, b, 1.04), 1);
        EXPECT_NEAR(qGreen(out), expected(r, g, b, 1.028), 1);
        EXPECT_NEAR(qBlue(out), expected(r, g, b, 1.001), 1);
        EXPECT_EQ(qAlpha(out), qAlpha(c.in));
    }
    // A null image passes through as null, so a missing still can be inked without a check
    // beforehand.
    EXPECT_TRUE(OliveInk::apply(QImage()).isNull());
}

// A small stand-in for the art: bright everywhere, so masks and fades show in the alpha.
QImage brightArt(QSize size, QColor color = QColor(240, 240, 240))
{
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(color);
    return art;
}

TEST(QuietLandscape, FadesTheArtToTheLeftAndAtEveryEdge)
{
    const QSize size(372, 169); // the art's own aspect ratio, a fifth of its size
    const QImage art = brightArt(QSize(186, 84));
    const QImage image = test::renderScene(size, [&](QPainter &painter, QRectF bounds) {
        paintQuietLandscape(painter, bounds, art, nullptr);
    });
    // Takes positions from 0 to 1. Scaling by the size minus one makes 1.0 land on the last pixel
    // instead of one past it.
    const auto alphaAt = [&](qreal ux, qreal uy) {
        return qAlpha(image.pixel(int(ux * (size.width() - 1)), int(uy * (size.height() - 1))));
    };
    EXPECT_EQ(alphaAt(0.1, 0.5), 0);
    EXPECT_EQ(alphaAt(0.27, 0.5), 0);
    // Full strength is 0.86 * 255, about 219, not 255. The left fade is still at nothing at 0.27
    // of the width and reaches half strength at 0.44.
    EXPECT_NEAR(alphaAt(0.44, 0.5), 0.5 * 0.86 * 255, 4);
    EXPECT_NEAR(alphaAt(0.7, 0.5), 0.86 * 255, 2);
    EXPECT_NEAR(alphaAt(0.9, 0.5), 0.86 * 255, 2);
    // The right end fades too: the card's edge never cuts the art.
    EXPECT_NEAR(alphaAt(0.96, 0.5), 0.5 * 0.86 * 255, 8);
    // The right fade drops from about 219 to nearly nothing within the last tenth, some 37 pixels.
    // One pixel to either side changes the alpha by about six, hence the wider tolerance here.
    EXPECT_LE(alphaAt(1.0, 0.5), 8);
    EXPECT_EQ(alphaAt(0.8, 0.0), 0);
    EXPECT_NEAR(alphaAt(0.8, 0.06), 0.5 * 0.86 * 255, 6);
    EXPECT_LE(alphaAt(0.8, 1.0), 8);
    EXPECT_TRUE(test::matchesGoldenImage(image, u"landscape-fades.png"_s));
}

TEST(QuietLandscape, FitsTheArtAgainstTheTrailingEdgeAndPlacesThePatch)
{
    // A wide frame: the art is as high as the frame and stands at its right end.
    const QRectF artRect(600 - 186, 0, 186, 84.5);
    // The patch is given in the full art's 1860 by 845 coordinates. At a tenth of that size, 790
    // and 90 become 79 and 9 from the art's corner, so the patch starts at (493, 9) and measures
    // 104 by 41.6.
    const QRectF patch = landscapePatchRect(artRect);
    EXPECT_NEAR(patch.x(), artRect.x() + 186.0 * 790 / 1860, 1e-9);
    EXPECT_NEAR(patch.y(), 84.5 * 90 / 845, 1e-9);
    EXPECT_NEAR(patch.width(), 104, 1e-9);
    EXPECT_NEAR(patch.height(), 41.6, 1e-9);

    // Nearly black art and a nearly white frame, so the red channel alone tells which of the two
    // was painted at a point.
    const QImage art = brightArt(QSize(1860, 845), QColor(20, 20, 20));
    const QImage frame = brightArt(QSize(1040, 416), QColor(250, 250, 250));
    const QImage image = test::renderScene(QSize(600, 84), [&](QPainter &painter, QRectF bounds) {
        paintQuietLandscape(painter, bounds, art, &frame);
    });
    // Inside the patch the clip's frame shows; beside it the art.
    const QPoint inPatch(int(patch.center().x()), int(patch.center().y()));
    // Ten pixels left of the patch is x = 483, about 0.37 of the way across the art. That is
    // inside the left fade, so the check further down asks for some alpha and not for full
    // strength.
    const QPoint besidePatch(int(patch.left() - 10), int(patch.center().y()));
    EXPECT_GT(qRed(image.pixel(inPatch)), 150);
    EXPECT_LT(qRed(image.pixel(besidePatch)), 30);
    EXPECT_GT(qAlpha(image.pixel(besidePatch)), 0);
    // Nothing left of the art.
    EXPECT_EQ(qAlpha(image.pixel(int(artRect.left()) - 2, 40)), 0);
    EXPECT_TRUE(test::matchesGoldenImage(image, u"landscape-patch.png"_s));
}

TEST(QuietLandscape, MissingArtDrawsNothingAndStartsNoClip)
{
    test::TemporaryFolder empty;
    const LandscapeArt none({QString::fromStdString(empty.path().string())});
    EXPECT_TRUE(none.still().isNull());
    EXPECT_TRUE(none.inked().isNull());
    EXPECT_TRUE(none.videoPath().isEmpty());

    const QImage image = test::renderScene(QSize(120, 60), [&](QPainter &painter, QRectF bounds) {
        paintQuietLandscape(painter, bounds, none.still(), nullptr);
    });
    QImage blank(image.size(), image.format());
    // A new QImage has undefined contents and must be cleared before it can be compared with the
    // render.
    blank.fill(Qt::transparent);
    EXPECT_EQ(image, blank);

    QuietLandscape view(none);
    view.resize(120, 60);
    // Shown before the check, because a hidden view has no player even when a clip exists.
    view.show();
    EXPECT_EQ(view.breeze(), nullptr);
}

TEST(QuietLandscape, ReadsTheShippedArtAndInksIt)
{
    const LandscapeArt art({QStringLiteral(OMBREL_RESOURCE_DIR)});
    ASSERT_FALSE(art.still().isNull());
    EXPECT_EQ(art.still().size(), QSize(LandscapeArt::kArtWidth, LandscapeArt::kArtHeight));
    ASSERT_FALSE(art.inked().isNull());
    // The black ground becomes a warm white, the bright strokes dark.
    EXPECT_GT(qRed(art.inked().pixel(5, 5)), 250);
    EXPECT_LT(qRed(art.still().pixel(5, 5)), 5);
    // The inked version is kept by the art, and repeated calls return the same image.
    EXPECT_EQ(&art.inked(), &art.inked());

    // The backdrop as the light and the dark appearance show it, over their paper.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Light paper gets the inked art with its dark strokes, dark paper the still as it is.
        const bool light = scheme == ColorScheme::light;
        SCOPED_TRACE(light ? "light" : "dark");
        const QImage image =
            test::renderScene(QSize(520, 240), [&](QPainter &painter, QRectF bounds) {
                painter.fillRect(bounds, OmbrelTheme::paper().resolve(scheme));
                paintQuietLandscape(painter, bounds, light ? art.inked() : art.still(), nullptr);
            });
        EXPECT_TRUE(test::matchesGoldenImage(
            image, light ? u"landscape-olive-light.png"_s : u"landscape-olive-dark.png"_s));
    }
}

TEST(QuietLandscape, ShippedClipPlaysInItsTint)
{
    const LandscapeArt art({QStringLiteral(OMBREL_RESOURCE_DIR)});
    ASSERT_FALSE(art.videoPath().isEmpty());
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        // The tint is set when the player is made, so each scheme gets its own.
        OliveBreeze breeze(art.videoPath(), light);
        // Connected before playback starts, so that the first frame cannot slip past the spy.
        QSignalSpy frames(&breeze, &OliveBreeze::frameChanged);
        breeze.setActive(true);
        ASSERT_TRUE(frames.wait(test::desktopDeadlineMs()));
        const QImage &frame = breeze.frame();
        ASSERT_FALSE(frame.isNull());
        // Half the 1040 by 416 of the patch in full-size art, so the frame fits the patch without
        // being distorted.
        EXPECT_EQ(frame.size(), QSize(520, 208));
        // The clip's ground is black; inked it is a warm white.
        const QColor ground = frame.pixelColor(4, 4);
        if (light)
            EXPECT_GT(ground.lightness(), 235);
        else
            EXPECT_LT(ground.lightness(), 20);
        breeze.setActive(false);
    }
}

TEST(QuietLandscape, ClipOnlyWithoutReducedMotionAndSwappedWithTheScheme)
{
    test::TemporaryFolder folder;
    // Any file under the clip's name stands for it: the player is made whether or not it plays.
    test::writeBytes(folder.path() / "OliveBreeze.mp4", "not really a clip");
    const LandscapeArt art({QString::fromStdString(folder.path().string())});
    ASSERT_FALSE(art.videoPath().isEmpty());

    QuietLandscape view(art);
    view.resize(200, 100);
    EXPECT_EQ(view.breeze(), nullptr); // not shown yet
    view.show();
    ASSERT_NE(view.breeze(), nullptr);
    // No appearance has been set yet, so this relies on the test environment reporting a light
    // system scheme.
    EXPECT_TRUE(view.breeze()->isLight());

    // Applies to the whole process, which is why it goes back to the system's below; later tests
    // would otherwise start dark.
    AppearanceResolver::current().setApplicationAppearance(Appearance::dark);
    // Fetched anew after each change, because a pointer taken before the switch may belong to a
    // player that has been replaced. The ASSERT stops the test before the next line would
    // dereference null.
    ASSERT_NE(view.breeze(), nullptr);
    EXPECT_FALSE(view.breeze()->isLight());
    AppearanceResolver::current().setApplicationAppearance(Appearance::system);
    ASSERT_NE(view.breeze(), nullptr);
    EXPECT_TRUE(view.breeze()->isLight());

    view.setReduceMotion(true);
    EXPECT_EQ(view.breeze(), nullptr);
    // Allowing motion again brings the player back without hiding and showing the view.
    view.setReduceMotion(false);
    EXPECT_NE(view.breeze(), nullptr);
    view.hide();
    EXPECT_EQ(view.breeze(), nullptr);
}

TEST(BrandedButton, FillFollowsEnabledAndPressed)
{
    struct Case
    {
        bool enabled;
        bool pressed;
        // Disabled outweighs pressed: a disabled button that is held down stays at 0.45 and does
        // not take 0.76.
        qreal opacity;
    } cases[] = {{true, false, 1.0}, {true, true, 0.76}, {false, false, 0.45}, {false, true, 0.45}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.pressed);
        EXPECT_EQ(BrandedButton::backgroundOpacity(c.enabled, c.pressed), c.opacity);

        // The label is empty so that the middle pixel, sampled below, shows the fill and not part
        // of a letter.
        BrandedButton button{QString()};
        applyAppearance(&button, Appearance::light);
        button.resize(120, 36);
        button.setEnabled(c.enabled);
        button.setDown(c.pressed);
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so the alpha read back is the
        // button's own opacity.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor fill = image.pixelColor(60, 18);
        const QColor ink = OmbrelTheme::ink().resolve(ColorScheme::light);
        EXPECT_NEAR(fill.alphaF(), c.opacity, 0.01);
        // At 0.45 opacity the premultiplied channels have fewer steps to hold the colour, so
        // reading it back can be off by a little.
        EXPECT_NEAR(fill.red(), ink.red(), 2);
        // Rounded corners leave the corner pixel clear.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        if (c.enabled && !c.pressed) {
            EXPECT_TRUE(test::matchesGoldenImage(image, u"branded-button.png"_s));
        }
    }
}

TEST(BrandedButton, PadsItsLabel)
{
    BrandedButton button(u"Start Focus"_s);
    // Measured with the button's own label font; any other font would give other widths. The
    // padding is 42 across and 20 down in all, and the sum is rounded up: a label 70.3 wide asks
    // for 113, so its last fraction is not cut.
    const QFontMetricsF metrics(BrandedButton::labelFont());
    EXPECT_EQ(button.sizeHint().width(),
              int(std::ceil(metrics.horizontalAdvance(u"Start Focus"_s) + 42)));
    EXPECT_EQ(button.sizeHint().height(), int(std::ceil(metrics.height() + 20)));
    EXPECT_EQ(BrandedButton::labelFont().pixelSize(), 13);
    EXPECT_EQ(BrandedButton::labelFont().weight(), QFont::Medium);
}

} // namespace
} // namespace ombrel
