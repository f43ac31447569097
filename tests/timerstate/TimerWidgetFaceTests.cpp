/*
 * Tests the widget's face, from the texts it chooses to the pixels it paints. A face is built from
 * an optional timer state, a point in time, a wide flag and a live flag. Its layout turns these
 * and a size into texts, rectangles and a progress value, which the tests check directly. Painting
 * is checked for survival with corrupt numbers and against stored images for the normal states.
 */
#include "TimerWidgetFace.h"

#include "AscentTrail.h"
#include "OmbrelTheme.h"
#include "RenderTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace ombrel {
namespace {

constexpr Date kTen = 788954400.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

const QSizeF kSquare(158, 158);
const QSizeF kWide(338, 158);

// Deadline and remaining time agree at kTen. A face drawn at kTen + 600 has 899.2 seconds left
// until the deadline.
TimerDisplay running(double left = 1499.2)
{
    return {"Focus", 1500, left, kTen + left, false, Appearance::system};
}
// Without a deadline the 600 seconds stand still, whatever time the face is given.
TimerDisplay paused()
{
    return {"Focus", 1500, 600, std::nullopt, true, Appearance::system};
}
// Neither a deadline nor the paused flag: this is how a session that has not started looks.
TimerDisplay ready()
{
    return {"Short break", 300, 300, std::nullopt, false, Appearance::system};
}

TEST(TimerWidgetFace, ShowsTheTextsOfEachState)
{
    using Style = TimerWidgetFace::TimeStyle;
    // The clock style rounds up and lets minutes pass 60, so 1499.2 seconds read 25:00 and 7200
    // read 120:00. The countdown style splits off hours: 3725 = 3600 + 2 × 60 + 5 reads 1:02:05.
    // It needs the live flag and a deadline still ahead. In the passed case the stored remaining
    // time is 1499.2, yet the text is 00:00, so the deadline decides.
    struct Case
    {
        const char *name;
        TimerWidgetFace face;
        const char *title;
        bool pauseMark;
        const char *time;
        Style style;
    } cases[] = {
        {"no state",
         {std::nullopt, kTen, false, false},
         "Tarvel Focus",
         false,
         "Open timer",
         Style::caption},
        {"no state, live",
         {std::nullopt, kTen, true, true},
         "Tarvel Focus",
         false,
         "Open timer",
         Style::caption},
        {"running rounds up",
         {running(1499.2), kTen, false, false},
         "Focus",
         false,
         "25:00",
         Style::clock},
        {"running, at the end",
         {running(0), kTen, false, false},
         "Focus",
         false,
         "00:00",
         Style::clock},
        {"two hours keep counting minutes",
         {TimerDisplay{"Focus", 7200, 7200, std::nullopt, false, {}}, kTen, false, false},
         "Focus",
         false,
         "120:00",
         Style::clock},
        {"running, live",
         {running(1499.2), kTen, false, true},
         "Focus",
         false,
         "25:00",
         Style::countdown},
        {"running past an hour, live",
         {TimerDisplay{"Focus", 7200, 3725, kTen + 3725, false, {}}, kTen, true, true},
         "Focus",
         false,
         "1:02:05",
         Style::countdown},
        {"deadline reached, live stays static",
         {running(0), kTen, false, true},
         "Focus",
         false,
         "00:00",
         Style::clock},
        {"deadline passed, live stays static",
         {running(1499.2), kTen + 2000, false, true},
         "Focus",
         false,
         "00:00",
         Style::clock},
        {"paused, never live", {paused(), kTen, false, true}, "Focus", true, "10:00", Style::clock},
        {"ready", {ready(), kTen, true, false}, "Short break", false, "05:00", Style::clock},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TimerWidgetFace::Layout layout = c.face.layout(kSquare);
        EXPECT_EQ(layout.title.toStdString(), c.title);
        EXPECT_EQ(layout.pauseMark, c.pauseMark);
        EXPECT_EQ(layout.time.toStdString(), c.time);
        EXPECT_EQ(layout.timeStyle, c.style);
    }
}

TEST(TimerWidgetFace, SceneSitsFlushRightAboveTheBottomWithTheFigureOnTheClimb)
{
    const TimerWidgetFace none{std::nullopt, kTen, false, false};
    const TimerWidgetFace::Layout square = none.layout(kSquare);
    // The square scene is 158 × 0.95 = 150.1 wide and 158 × 0.51 = 80.58 high. Its centre at 158 -
    // 75.05 = 82.95 puts the right edge on the widget's edge, and 111.71 + 40.29 = 152 leaves 6
    // below it.
    EXPECT_NEAR(square.scene.width(), 150.1, 1e-9);
    EXPECT_NEAR(square.scene.height(), 80.58, 1e-9);
    EXPECT_NEAR(square.scene.center().x(), 82.95, 1e-9);
    EXPECT_NEAR(square.scene.center().y(), 111.71, 1e-9);
    EXPECT_DOUBLE_EQ(square.figureX, AscentTrail::start);

    const TimerWidgetFace::Layout wide =
        TimerWidgetFace{none.state, kTen, true, false}.layout(kWide);
    // sw = 338 × 0.58; sh = min(0.57 sw, 158 × 0.82).
    EXPECT_NEAR(wide.scene.width(), 196.04, 1e-9);
    // Here the width sets the height: 0.57 × 196.04 = 111.7428 is less than 158 × 0.82 = 129.56.
    EXPECT_NEAR(wide.scene.height(), 111.7428, 1e-9);
    EXPECT_NEAR(wide.scene.right(), 338, 1e-9);
    EXPECT_NEAR(wide.scene.bottom(), 152, 1e-9);

    // The figure: 0.19 sh wide, 0.228 sh high, standing on the terrain line at x.
    const TimerWidgetFace::Layout done =
        TimerWidgetFace{running(0), kTen, false, false}.layout(kSquare);
    // The figure's x is a fraction of the scene's width, not a pixel position; the summit lies at
    // 0.82.
    EXPECT_DOUBLE_EQ(done.figureX, AscentTrail::summit);
    const double sh = done.scene.height();
    EXPECT_NEAR(done.figure.width(), 0.19 * sh, 1e-9);
    EXPECT_NEAR(done.figure.height(), 0.228 * sh, 1e-9);
    EXPECT_NEAR(done.figure.center().x(), done.scene.left() + 0.82 * done.scene.width(), 1e-9);
    // The centre is 0.095 sh above the terrain line but half the height is 0.114 sh, so the box
    // reaches 0.019 sh below the line.
    EXPECT_NEAR(done.figure.center().y(),
                done.scene.top() + (AscentTrail::altitudeY(0.82) - 0.095) * sh,
                1e-9);
}

TEST(TimerWidgetFace, CorruptNumbersDrawWithoutStoppingTheProcess)
{
    // The two finite values lie far outside the range of any built-in integer, where converting a
    // double is undefined behaviour in C++.
    const double odd[] = {kNaN, kInfinity, -kInfinity, 1e300, -1e300};
    for (double value : odd) {
        SCOPED_TRACE(value);
        // Corrupts one field at a time: duration, remaining, then deadline. The deadline can be
        // dereferenced because running() sets one.
        for (int field = 0; field < 3; ++field) {
            TimerDisplay state = running();
            (field == 0 ? state.duration : field == 1 ? state.remaining : *state.deadline) = value;
            for (bool live : {false, true}) {
                const TimerWidgetFace face{state, kTen, false, live};
                const TimerWidgetFace::Layout layout = face.layout(kSquare);
                EXPECT_TRUE(std::isfinite(layout.progress));
                EXPECT_TRUE(std::isfinite(layout.figureX));
                EXPECT_GE(layout.progress, 0);
                EXPECT_LE(layout.progress, 1);
                const QImage image =
                    test::renderScene(kSquare.toSize(), [&](QPainter &p, QRectF r) {
                        face.paint(p, r, ColorScheme::light);
                    });
                EXPECT_FALSE(image.isNull());
            }
        }
    }
    // Infinity stops at a fixed upper text, NaN counts as zero, and 59.2 rounds up to a full
    // minute.
    EXPECT_EQ(countdownText(kInfinity), QStringLiteral("99999:59:59"));
    EXPECT_EQ(countdownText(kNaN), QStringLiteral("0:00"));
    EXPECT_EQ(countdownText(59.2), QStringLiteral("1:00"));
}

TEST(TimerWidgetFace, DrawsEachStateAsItsGoldenImage)
{
    // The running faces are drawn 600 seconds in, so the figure is under way. The long title is
    // paused with 5400 seconds left, so title, pause mark and time must share the square.
    struct Case
    {
        const char *file;
        TimerWidgetFace face;
        ColorScheme scheme;
    } cases[] = {
        {"face-none-square.png", {std::nullopt, kTen, false, false}, ColorScheme::light},
        {"face-ready-square.png", {ready(), kTen, false, false}, ColorScheme::light},
        {"face-running-square.png", {running(), kTen + 600, false, false}, ColorScheme::light},
        {"face-paused-square.png", {paused(), kTen, false, false}, ColorScheme::light},
        {"face-running-wide.png", {running(), kTen + 600, true, false}, ColorScheme::light},
        {"face-paused-wide-dark.png", {paused(), kTen, true, false}, ColorScheme::dark},
        {"face-long-title-square.png",
         {TimerDisplay{"Deep work on the quarterly report", 5400, 5400, {}, true, {}},
          kTen,
          false,
          false},
         ColorScheme::light},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The size follows the face's own wide flag, so a row cannot pair a wide face with a
        // square image.
        const QSizeF size = c.face.wide ? kWide : kSquare;
        const QImage image = test::renderScene(size.toSize(), [&](QPainter &p, QRectF r) {
            // The paper colour goes down first and uses the same scheme as the face, so the stored
            // image includes the background.
            p.fillRect(r, OmbrelTheme::paper().resolve(c.scheme));
            c.face.paint(p, r, c.scheme);
        });
        EXPECT_TRUE(test::matchesGoldenImage(image, QString::fromUtf8(c.file), {8, 40}));
    }
}

} // namespace
} // namespace ombrel
