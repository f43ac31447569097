/*
 * Checks the palette and the order in which an appearance is decided: the nearest forced object
 * going up the parents, then the application's choice, then the desktop, and light when nothing
 * answers. The fixture's tests share the process's one AppearanceResolver, so each attaches its
 * own fake desktop and restores the resolver afterwards. The last test follows a resolved colour
 * into a rendered pixel.
 */
#include "FakeSystemColorScheme.h"
#include "OmbrelTheme.h"
#include "RenderTest.h"
#include "SystemColorScheme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace ombrel;

namespace {

// Every test starts from a desktop in light, nothing forced, and leaves it so.
class ThemeResolution : public ::testing::Test
{
protected:
    void SetUp() override { resolver().setSystemColorScheme(&desktop); }
    // The resolver outlives the fixture. The desktop is detached while it still exists, and a
    // forced appearance left behind would decide the results of later tests.
    void TearDown() override
    {
        resolver().setSystemColorScheme(nullptr);
        resolver().setApplicationAppearance(Appearance::system);
    }
    static AppearanceResolver &resolver() { return AppearanceResolver::current(); }

    test::FakeSystemColorScheme desktop{ColorScheme::light};
};

// HexArgb puts alpha first, as #AARRGGBB, so the FF at the start of each expected value also
// checks that the colour is opaque.
QString hex(const QColor &color)
{
    return color.name(QColor::HexArgb).toUpper();
}

} // namespace

TEST(Appearance, SchemeFollowsTheChoiceAndSystemImposesNone)
{
    // An empty optional, unlike light, lets the next level decide.
    EXPECT_FALSE(scheme(Appearance::system).has_value());
    EXPECT_EQ(scheme(Appearance::light), ColorScheme::light);
    EXPECT_EQ(scheme(Appearance::dark), ColorScheme::dark);
}

TEST(OmbrelTheme, ResolvesBothColumnsOfThePalette)
{
    struct Case
    {
        const char *name;
        const AdaptiveColor &color;
        const char *light;
        const char *dark;
    };
    const Case cases[] = {
        {"paper", OmbrelTheme::paper(), "#FFF8F7F3", "#FF171817"},
        {"surface", OmbrelTheme::surface(), "#FFEFEEE8", "#FF222420"},
        {"ink", OmbrelTheme::ink(), "#FF222420", "#FFF7F6F0"},
        {"muted", OmbrelTheme::muted(), "#FF5E6258", "#FFBDC1B7"},
        {"accent", OmbrelTheme::accent(), "#FFA8411C", "#FFFFB185"},
        {"onAccent", OmbrelTheme::onAccent(), "#FFF8F7F3", "#FF171817"},
        {"line", OmbrelTheme::line(), "#FFD9D7CC", "#FF434640"},
        {"focus", OmbrelTheme::focus(), "#FF376551", "#FFABC7B3"},
        {"violet", OmbrelTheme::violet(), "#FF715780", "#FFBFB3C9"},
        {"amber", OmbrelTheme::amber(), "#FF924D26", "#FFD1A175"},
        {"pink", OmbrelTheme::pink(), "#FF974758", "#FFD49EA3"},
        {"cyan", OmbrelTheme::cyan(), "#FF336578", "#FF96BAC7"},
        {"rock", OmbrelTheme::rock(), "#FF574739", "#FFFAEBD3"},
        {"backpack", OmbrelTheme::backpack(), "#FFF3EADB", "#FF3B332B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex(c.color.resolve(ColorScheme::light)), QString::fromLatin1(c.light));
        EXPECT_EQ(hex(c.color.resolve(ColorScheme::dark)), QString::fromLatin1(c.dark));
        // A plain RGB colour equals its own RGB conversion; any other model does not.
        const QColor dark = c.color.resolve(ColorScheme::dark);
        EXPECT_EQ(dark.toRgb(), dark);
    }
}

TEST(OmbrelTheme, EachColourIsOneObjectAndOnAccentIsPaper)
{
    // Addresses are compared here, not colours: two separate objects with equal values would fail.
    EXPECT_EQ(&OmbrelTheme::onAccent(), &OmbrelTheme::paper());
    EXPECT_EQ(&OmbrelTheme::ink(), &OmbrelTheme::ink());
    EXPECT_NE(&OmbrelTheme::ink(), &OmbrelTheme::paper());
}

TEST_F(ThemeResolution, ForcedWindowWinsOverTheDesktopAndReachesItsChildren)
{
    QObject window;
    QObject view(&window);
    QObject other;
    applyAppearance(&window, Appearance::dark);

    // The view has no appearance of its own and gets dark from its parent, while the parentless
    // object falls through to the light desktop and its #FF222420.
    EXPECT_EQ(hex(OmbrelTheme::ink().resolve(&view)), QStringLiteral("#FFF7F6F0"));
    EXPECT_EQ(hex(OmbrelTheme::ink().resolve(&other)), QStringLiteral("#FF222420"));

    // A forced light window stays light in a dark desktop; one that inherits again follows it.
    desktop.set(ColorScheme::dark);
    applyAppearance(&window, Appearance::light);
    EXPECT_EQ(drawingScheme(&view), ColorScheme::light);
    // Setting system withdraws the window's own choice, so the lookup goes on to the desktop,
    // which is dark by now.
    applyAppearance(&window, Appearance::system);
    EXPECT_EQ(drawingScheme(&view), ColorScheme::dark);
}

TEST_F(ThemeResolution, NearestForcedAppearanceDecides)
{
    QObject window;
    QObject panel(&window);
    QObject view(&panel);
    applyAppearance(&window, Appearance::dark);
    // The search from the view stops at the panel and never gets to the window's dark. It goes
    // only upwards, so the panel's light does not affect the window itself.
    applyAppearance(&panel, Appearance::light);
    EXPECT_EQ(drawingScheme(&view), ColorScheme::light);
    EXPECT_EQ(drawingScheme(&window), ColorScheme::dark);
}

TEST_F(ThemeResolution, ApplicationAppearanceSitsBetweenWindowAndDesktop)
{
    QObject window;
    resolver().setApplicationAppearance(Appearance::dark);
    EXPECT_EQ(drawingScheme(&window), ColorScheme::dark);
    // A null object has no parents to search, so the lookup begins with the application's
    // appearance.
    EXPECT_EQ(drawingScheme(nullptr), ColorScheme::dark);
    applyAppearance(&window, Appearance::light);
    EXPECT_EQ(drawingScheme(&window), ColorScheme::light);
}

TEST_F(ThemeResolution, DesktopChangesAreAnnouncedAndFollowed)
{
    QSignalSpy changed(&resolver(), &AppearanceResolver::changed);
    desktop.set(ColorScheme::dark);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(drawingScheme(nullptr), ColorScheme::dark);
    // Forcing light over a dark desktop is announced. Setting the same value again changes nothing
    // and must stay silent, which keeps the count at 2.
    resolver().setApplicationAppearance(Appearance::light);
    EXPECT_EQ(changed.count(), 2);
    resolver().setApplicationAppearance(Appearance::light);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ThemeResolution, WithoutADesktopAnswerTheLightValuesDraw)
{
    resolver().setSystemColorScheme(nullptr);
    EXPECT_EQ(drawingScheme(nullptr), ColorScheme::light);

    // A source that goes away while still set is not asked again.
    auto gone = std::make_unique<test::FakeSystemColorScheme>(ColorScheme::dark);
    resolver().setSystemColorScheme(gone.get());
    EXPECT_EQ(drawingScheme(nullptr), ColorScheme::dark);
    gone.reset();
    // The source answered dark just before it was destroyed, so light here shows that its last
    // answer is not kept either.
    EXPECT_EQ(drawingScheme(nullptr), ColorScheme::light);
}

TEST_F(ThemeResolution, ADrawingInAForcedDarkWindowPaintsTheDarkInk)
{
    QObject window;
    QObject view(&window);
    applyAppearance(&window, Appearance::dark);
    const QImage image = test::renderScene(QSize(8, 8), [&](QPainter &painter, QRectF rect) {
        painter.fillRect(rect, OmbrelTheme::ink().resolve(&view));
    });
    // The desktop is light, so this dark ink can only come from the window's forced appearance.
    // qRgb sets alpha to 255, which makes the check cover opacity too.
    EXPECT_EQ(image.pixel(4, 4), qRgb(0xF7, 0xF6, 0xF0));
}
