/*
 * Checks that colours set through ViewKit keep following the appearance after the widgets are
 * built, whether the change comes from the desktop, the application setting, another resolver or a
 * new parent window. Expected values are theme colours resolved for the scheme that should apply,
 * so a changed theme does not break the tests. The resolver is shared by the whole test program,
 * so whatever a test sets on it has to be undone before the next one runs.
 */
#include "FakeSystemColorScheme.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "kit/ViewKit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace ombrel {
namespace {

// Views are built while the desktop still counts as light, as at every start.
class AdaptivePaletteTest : public ::testing::Test
{
protected:
    void SetUp() override { AppearanceResolver::current().setSystemColorScheme(&desktop); }
    void TearDown() override
    {
        // The resolver was given a pointer to the fake scheme, which dies with the fixture, so it
        // has to let go of it here. The appearance is reset too, because a test may have stopped
        // halfway with a forced one.
        AppearanceResolver::current().setSystemColorScheme(nullptr);
        AppearanceResolver::current().setApplicationAppearance(Appearance::system);
    }

    test::FakeSystemColorScheme desktop{ColorScheme::light};
};

// Reads the colour from the widget's palette, so the widget need not be shown or painted.
QColor text(const QWidget *widget, QPalette::ColorGroup group = QPalette::Active)
{
    return widget->palette().color(group, QPalette::WindowText);
}

TEST_F(AdaptivePaletteTest, ColoursSetAtBuildFollowEveryLaterChange)
{
    QWidget page;
    ViewKit::setPagePalette(&page);
    auto *layout = new QVBoxLayout(&page);
    auto *label = ViewKit::plainLabel(ViewKit::bodyFont(), &page);
    ViewKit::setForeground(label, OmbrelTheme::muted());
    QFrame *line = ViewKit::divider(&page);
    auto *button = new QPushButton(QStringLiteral("Export CSV"), &page);
    int iconRuns = 0;
    QColor iconColor;
    // Stands for things a palette cannot carry, such as a tinted icon: the callback must resolve
    // its colour anew at each change.
    ViewKit::whenColorsChange(button, [&] {
        ++iconRuns;
        iconColor = OmbrelTheme::ink().resolve(button);
    });
    layout->addWidget(label);
    layout->addWidget(line);
    layout->addWidget(button);

    // The order matters, since each step starts from the state the last one left. Light is forced
    // while the desktop is dark, so following the desktop again must give dark. Every step flips
    // the scheme, which is why each one has to run the callback.
    struct Step
    {
        const char *what;
        std::function<void()> change;
        ColorScheme expected;
    } steps[] = {
        {"desktop turns dark", [&] { desktop.set(ColorScheme::dark); }, ColorScheme::dark},
        {"user forces light",
         [] { AppearanceResolver::current().setApplicationAppearance(Appearance::light); },
         ColorScheme::light},
        {"user follows the desktop again",
         [] { AppearanceResolver::current().setApplicationAppearance(Appearance::system); },
         ColorScheme::dark},
        {"desktop turns light", [&] { desktop.set(ColorScheme::light); }, ColorScheme::light},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Taken anew for each step, so a run at registration would not count. Exactly one more is
        // expected: none would leave a stale icon, two would mean double work.
        const int runsBefore = iconRuns;
        step.change();
        EXPECT_EQ(page.palette().color(QPalette::Window),
                  OmbrelTheme::paper().resolve(step.expected));
        EXPECT_EQ(button->palette().color(QPalette::Button),
                  OmbrelTheme::surface().resolve(step.expected));
        EXPECT_EQ(button->palette().color(QPalette::ButtonText),
                  OmbrelTheme::ink().resolve(step.expected));
        EXPECT_EQ(text(label), OmbrelTheme::muted().resolve(step.expected));
        EXPECT_EQ(line->palette().color(QPalette::Window),
                  OmbrelTheme::line().resolve(step.expected));
        EXPECT_EQ(iconRuns, runsBefore + 1);
        EXPECT_EQ(iconColor, OmbrelTheme::ink().resolve(step.expected));
    }
}

// A test may install a resolver of its own over the program's: what is built under it follows
// its changes, and what is built once it is gone follows the program's again.
TEST(AdaptivePaletteScopes, ColoursFollowTheResolverTheyWereBuiltUnder)
{
    // Fetched before the other resolver is installed, because inside the block below the current
    // one is a different object.
    AppearanceResolver &program = AppearanceResolver::current();
    const auto paper = [](const QWidget &page) {
        return page.palette().color(QPalette::Window);
    };
    {
        AppearanceResolver own;
        const AppearanceResolver::Scope installed(own);
        // Declared after the resolver and its scope, so the page is destroyed while both still
        // exist.
        QWidget page;
        ViewKit::setPagePalette(&page);
        own.setApplicationAppearance(Appearance::dark);
        EXPECT_EQ(paper(page), OmbrelTheme::paper().resolve(ColorScheme::dark));
        own.setApplicationAppearance(Appearance::light);
        EXPECT_EQ(paper(page), OmbrelTheme::paper().resolve(ColorScheme::light));
    }
    QWidget page;
    ViewKit::setPagePalette(&page);
    program.setApplicationAppearance(Appearance::dark);
    EXPECT_EQ(paper(page), OmbrelTheme::paper().resolve(ColorScheme::dark));
    program.setApplicationAppearance(Appearance::light);
    EXPECT_EQ(paper(page), OmbrelTheme::paper().resolve(ColorScheme::light));
    // This test has no fixture to clean up after it, so it puts the shared resolver back itself.
    program.setApplicationAppearance(Appearance::system);
}

TEST_F(AdaptivePaletteTest, AWidgetMovedIntoAWindowOfAnotherAppearanceTakesItsColours)
{
    auto label = std::make_unique<QLabel>();
    ViewKit::setForeground(label.get(), OmbrelTheme::ink());
    ASSERT_EQ(text(label.get()), OmbrelTheme::ink().resolve(ColorScheme::light));

    QWidget window;
    // Only this window is dark; the desktop stays light. A label that asked the application
    // instead of its window would keep the light colour.
    applyAppearance(&window, Appearance::dark);
    auto *inner = new QWidget(&window);
    new QVBoxLayout(inner);
    // The label itself gets a new parent here and must change at once, without being shown.
    label->setParent(inner);
    EXPECT_EQ(text(label.get()), OmbrelTheme::ink().resolve(ColorScheme::dark));
    // A page built in the light and moved as a whole re-resolves its labels once shown.
    auto page = std::make_unique<QWidget>();
    auto *deep = new QLabel(page.get());
    ViewKit::setForeground(deep, OmbrelTheme::muted());
    // Here only the page gets a new parent, not the label inside it, so the label's colour is
    // checked after the window is shown.
    page->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(text(deep), OmbrelTheme::muted().resolve(ColorScheme::dark));
    // Both widgets now belong to the window through their parents. Without the release the label
    // would be deleted twice, since its pointer was declared before the window and outlives it.
    label.release();
    page.release();
}

TEST_F(AdaptivePaletteTest, DisabledTextNeverLooksEnabled)
{
    QWidget page;
    ViewKit::setPagePalette(&page);
    auto *plain = new QPushButton(QStringLiteral("Export CSV"), &page);
    auto *coloured = new QPushButton(QStringLiteral("Retry storage"), &page);
    // A foreground of its own must not spill over into the disabled state, so this button is
    // checked next to a plain one.
    ViewKit::setForeground(coloured, OmbrelTheme::accent());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        desktop.set(scheme);
        for (QPushButton *button : {plain, coloured}) {
            SCOPED_TRACE(button->text().toStdString());
            const QPalette palette = button->palette();
            // Disabled text has to differ from enabled text, and also from the button's
            // background, or it could not be read at all.
            EXPECT_NE(palette.color(QPalette::Active, QPalette::ButtonText),
                      palette.color(QPalette::Disabled, QPalette::ButtonText));
            EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText),
                      palette.color(QPalette::Disabled, QPalette::Button));
        }
    }
}

} // namespace
} // namespace ombrel
