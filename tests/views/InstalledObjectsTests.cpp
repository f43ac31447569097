/*
 * Shows that colours and widgets use whichever resolver, icon provider or art was installed last
 * through a Scope, and go back to the earlier one when that Scope ends. Each object is declared
 * before its Scope, so it outlives the time it is installed. The provider's results are waited
 * for, while colours and art are checked at once.
 */
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "TemporaryFolder.h"
#include "kit/AppIdentityView.h"
#include "platform/InstalledApplications.h"
#include "scenes/LandscapeArt.h"
#include "scenes/OliveBreeze.h"
#include "scenes/QuietLandscape.h"
#include "services/AppIconProvider.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWaitMs = 5000;

// The views reach the objects of the innermost scope, and what they reach comes back to the one
// before when that scope ends; the program's own are installed by the test environment.

TEST(InstalledObjects, DrawingsResolveTheInnermostResolver)
{
    AppearanceResolver &program = AppearanceResolver::current();
    const QWidget widget;
    const AdaptiveColor &paper = OmbrelTheme::paper();
    AppearanceResolver dark;
    dark.setApplicationAppearance(Appearance::dark);
    {
        const AppearanceResolver::Scope darkInstalled(dark);
        // The same widget resolves dark here and light in the inner scope, so the installed
        // resolver decides, not the widget.
        EXPECT_EQ(paper.resolve(&widget), paper.resolve(ColorScheme::dark));
        AppearanceResolver light;
        light.setApplicationAppearance(Appearance::light);
        {
            const AppearanceResolver::Scope lightInstalled(light);
            EXPECT_EQ(paper.resolve(&widget), paper.resolve(ColorScheme::light));
        }
        EXPECT_EQ(&AppearanceResolver::current(), &dark);
        EXPECT_EQ(paper.resolve(&widget), paper.resolve(ColorScheme::dark));
    }
    EXPECT_EQ(&AppearanceResolver::current(), &program);
}

TEST(InstalledObjects, AnIdentityWithoutAProviderShowsTheInstalledProvidersName)
{
    // The function supplies an index with a single application whose name differs from its id, so
    // the checks below can tell a found name from the id.
    AppIconProvider atlas([](std::stop_token) {
        return platform::InstalledApplicationIndex(
            {{u"org.example.Atlas"_s, u"/apps/atlas.desktop"_s, u"Atlas"_s, {}, {}, true}});
    });
    {
        const AppIconProvider::Scope installed(atlas);
        // The index may come later than the constructor returns, so this runs the event loop until
        // it is there, for at most five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return atlas.hasIndex(); }, kWaitMs));
        const AppIdentityView view(u"org.example.Atlas"_s, u"org.example.Atlas"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.presentation().has_value(); }, kWaitMs));
        EXPECT_EQ(view.accessibleName(), u"Atlas"_s);
    }
    // The program's provider knows no installed application.
    const AppIdentityView view(u"org.example.Atlas"_s, u"org.example.Atlas"_s);
    // Without this wait the id could be a name shown before the lookup ended rather than its
    // result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.presentation().has_value(); }, kWaitMs));
    EXPECT_EQ(view.accessibleName(), u"org.example.Atlas"_s);
}

// How many pixels of a landscape widget made while `art` is installed are painted.
int paintedPixels(const LandscapeArt &art)
{
    const LandscapeArt::Scope installed(art);
    QuietLandscape landscape;
    landscape.setReduceMotion(true);
    landscape.resize(400, 180);
    QImage image(landscape.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Drawing only children leaves out the window background, so on the transparent image just
    // what the landscape paints counts, down to the faintest alpha.
    landscape.render(&image, {}, {}, QWidget::DrawChildren);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) != 0;
    return painted;
}

TEST(InstalledObjects, TheLandscapeDrawsTheInstalledArt)
{
    const test::TemporaryFolder empty;
    const LandscapeArt none({QString::fromStdString(empty.path().string())});
    const LandscapeArt olive({QStringLiteral(OMBREL_RESOURCE_DIR)});
    EXPECT_EQ(paintedPixels(none), 0);
    // A quarter of the 400 by 180 area is 18000 pixels.
    EXPECT_GT(paintedPixels(olive), 400 * 180 / 4);
}

} // namespace
} // namespace ombrel
