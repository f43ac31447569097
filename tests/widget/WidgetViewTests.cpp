/*
 * Checks what the widget draws, from the choice of colour scheme and layout to the finished
 * pixels. A TimerWidgetView joins an entry, a family and the desktop's scheme; the tests ask it
 * for its face and layout, or render it to an image and compare colours or golden files. All of
 * them share one extension and one landscape bitmap per process, so the extension must exist
 * before anything is drawn. Entry dates are fixed at kNow, which keeps the results independent of
 * the clock.
 */
#include "MountainLandscape.h"
#include "OmbrelTheme.h"
#include "RenderTest.h"
#include "TimerWidgetView.h"
#include "WidgetExtension.h"
#include "WidgetWindow.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

constexpr Date kNow = 788954400; // 2026-01-01 10:00:00 UTC

// Every face in this program is drawn on the widget's own landscape, as in the plug-in.
const TimerWidgetExtension &widget()
{
    // Built on the first call and then kept, so later calls cannot choose the landscape's size
    // again.
    static const TimerWidgetExtension extension;
    return extension;
}

// The landscape is made once per process, at the size chosen before it is first drawn: the
// extension chooses it before any test, whichever of them draws first.
class WidgetLandscapeEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { (void)widget(); }
};

// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it, so nothing here may. The pointer itself
// is never read.
[[maybe_unused]] ::testing::Environment *const kLandscapeChosen =
    ::testing::AddGlobalTestEnvironment(new WidgetLandscapeEnvironment);

TimerDisplay withAppearance(std::optional<Appearance> appearance)
{
    return TimerDisplay{"Focus", 1500, 900, std::nullopt, true, appearance};
}

TEST(TimerWidgetView, DrawsInTheChosenAppearanceElseInTheDesktopsScheme)
{
    // An explicit light or dark in the state wins over the desktop. The system setting, a missing
    // appearance and a missing state all follow the desktop.
    const struct
    {
        const char *name;
        std::optional<TimerDisplay> state;
        ColorScheme system;
        ColorScheme drawn;
    } cases[] = {
        {"dark state, light desktop",
         withAppearance(Appearance::dark),
         ColorScheme::light,
         ColorScheme::dark},
        {"light state, dark desktop",
         withAppearance(Appearance::light),
         ColorScheme::dark,
         ColorScheme::light},
        {"system, dark desktop",
         withAppearance(Appearance::system),
         ColorScheme::dark,
         ColorScheme::dark},
        {"system, light desktop",
         withAppearance(Appearance::system),
         ColorScheme::light,
         ColorScheme::light},
        {"no appearance", withAppearance(std::nullopt), ColorScheme::dark, ColorScheme::dark},
        {"no state", std::nullopt, ColorScheme::dark, ColorScheme::dark},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TimerWidgetView view{TimerEntry{kNow, c.state}, WidgetFamily::systemSmall, c.system};
        EXPECT_EQ(view.colorScheme(), c.drawn);
        // The paper itself shows the scheme it was drawn in.
        const QImage image = test::renderScene(
            TimerWidgetView::size(view.family),
            [&](QPainter &painter, QRectF bounds) { view.paint(painter, bounds); });
        // Pixel (4, 4) has to be bare paper in the small face for this to hold; a scene or text
        // reaching that corner would break the comparison.
        EXPECT_EQ(image.pixelColor(4, 4).rgb(), OmbrelTheme::paper().resolve(c.drawn).rgb());
    }
}

TEST(TimerWidgetView, TheMediumFamilyDrawsTheWideFace)
{
    // The remaining field says 1500 s but the deadline is 900 s after the entry, so the expected
    // 15:00 proves that a running timer is read from its deadline; the field would give 25:00.
    const TimerDisplay state{"Focus", 1500, 1500, kNow + 900, false, Appearance::system};
    for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        const bool medium = family == WidgetFamily::systemMedium;
        SCOPED_TRACE(medium ? "medium" : "small");
        const TimerWidgetView view{TimerEntry{kNow, state}, family, ColorScheme::light};
        const TimerWidgetFace face = view.face();
        EXPECT_EQ(face.wide, medium);
        EXPECT_TRUE(face.liveCountdown);
        EXPECT_EQ(face.date, kNow);
        EXPECT_EQ(face.state, state);
        EXPECT_EQ(TimerWidgetView::size(family), medium ? QSize(338, 158) : QSize(158, 158));
        // Drawn, not just configured: the wide face puts its scene at 58 % of the width.
        const TimerWidgetFace::Layout layout = face.layout(QSizeF(TimerWidgetView::size(family)));
        // The scene is 338 * 0.58 = 196.04 wide in the medium face and 158 * 0.95 = 150.1 in the
        // small one.
        EXPECT_NEAR(layout.scene.width(), medium ? 338 * 0.58 : 158 * 0.95, 1e-9);
        EXPECT_EQ(layout.timePointSize, medium ? 36 : 29);
        EXPECT_EQ(layout.time, u"15:00");
    }
}

TEST(TimerWidgetView, TheLiveCountdownGoesOnBetweenEntriesWhileTheSceneStays)
{
    const TimerDisplay state{"Focus", 1500, 1500, kNow + 900, false, Appearance::system};
    const TimerWidgetView view{
        TimerEntry{kNow, state}, WidgetFamily::systemSmall, ColorScheme::light};
    const QSizeF size(TimerWidgetView::size(view.family));
    const TimerWidgetFace::Layout atEntry = view.face().layout(size);
    // 900 - 61.5 leaves 838.5 s, which rounds up to 839 s, or 13:59. The figure must still match
    // the one at the entry's date.
    const TimerWidgetFace::Layout later = view.face().layout(size, kNow + 61.5);
    EXPECT_EQ(atEntry.time, u"15:00");
    EXPECT_EQ(later.time, u"13:59");
    EXPECT_EQ(later.figure, atEntry.figure);
}

TEST(WidgetLandscape, IsTheSmallBitmapOfTheSameDrawing)
{
    (void)widget();
    const QImage &image = MountainLandscape::image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(560, 280));
    // Four bytes a pixel without padding: 560 * 4 = 2240 a line, and 280 lines make 627200 bytes.
    EXPECT_EQ(image.bytesPerLine(), 2240);
    EXPECT_EQ(image.sizeInBytes(), 627200);
    EXPECT_EQ(image, MountainLandscape::generate(QSize(560, 280)));
}

// The card as the host shows it, golden in each family.
TEST(WidgetRendering, BothFamiliesMatchTheirGoldenImages)
{
    const struct
    {
        const char *golden;
        WidgetFamily family;
        std::optional<TimerDisplay> state;
        ColorScheme system;
        // The moment the countdown is drawn for, apart from the entry's date: in the running cases
        // 20 s after kNow with the deadline at 600 s, so 580 s are left. It is empty where nothing
        // counts down.
        std::optional<Date> countdownAt;
    } cases[] = {
        {"small-running-light.png",
         WidgetFamily::systemSmall,
         TimerDisplay{"Focus", 1500, 1500, kNow + 600, false, Appearance::system},
         ColorScheme::light,
         kNow + 20},
        {"medium-running-light.png",
         WidgetFamily::systemMedium,
         TimerDisplay{"Focus", 1500, 1500, kNow + 600, false, Appearance::system},
         ColorScheme::light,
         kNow + 20},
        {"small-paused-dark.png",
         WidgetFamily::systemSmall,
         TimerDisplay{"Reading", 1500, 754, std::nullopt, true, Appearance::dark},
         ColorScheme::light,
         std::nullopt},
        {"medium-none-dark.png",
         WidgetFamily::systemMedium,
         std::nullopt,
         ColorScheme::dark,
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const TimerWidgetView view{TimerEntry{kNow, c.state}, c.family, c.system};
        const QImage image =
            test::renderScene(TimerWidgetView::size(c.family), [&](QPainter &p, QRectF bounds) {
                // Goes through the host window's own card painting rather than view.paint, so the
                // golden images cover the whole card.
                WidgetWindow::paintCard(p, bounds, widget(), view, c.countdownAt);
            });
        EXPECT_TRUE(test::matchesGoldenImage(image, QString::fromLatin1(c.golden)));
    }
}

} // namespace
} // namespace ombrel
