#include "AppModelHarness.h"
#include "FakeSystemColorScheme.h"
#include "LanguagePick.h"
#include "RenderTest.h"
#include "SystemColorScheme.h"
#include "app/OmbrelApplication.h"
#include "app/TrayController.h"
#include "views/DashboardView.h"
#include "views/MountainWarmUp.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ombrel {
namespace {

using test::AppModelHarness;

// A user past the onboarding, tracking paused, nothing recorded today: the same picture on
// every run. Built in the light, then switched, as at a start on a dark desktop.
struct GoldenShell
{
    AppModelHarness harness;
    test::FakeSystemColorScheme desktop{ColorScheme::light};
    std::unique_ptr<OmbrelApplication> shell;

    GoldenShell()
    {
        AppearanceResolver::current().setSystemColorScheme(&desktop);
        AppModel &model = harness.start();
        EXPECT_TRUE(model.updatePreferences([](Preferences &p) {
            p.onboardingCompleted = true;
            p.trackingEnabled = false;
        }));
        model.setShowOnboarding(false);
        shell = std::make_unique<OmbrelApplication>(
            model,
            OmbrelApplication::Options{true, {}, nullptr, nullptr, nullptr, harness.views()});
    }
    ~GoldenShell()
    {
        shell.reset();
        AppearanceResolver::current().setSystemColorScheme(nullptr);
    }
};

// Text is drawn by the same fonts on every run, but its antialiasing may differ by a shade.
constexpr test::RenderTolerance kTolerance{24, 400};

QImage shot(QWidget &window)
{
    QCoreApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(LookGolden, TodayAndReportsInBothSchemes)
{
    // The dates on the pages are in the language's own words.
    if (prefersSpanish())
        GTEST_SKIP() << "the golden images are the English pages";
    GoldenShell golden;
    DashboardView &dashboard = golden.shell->dashboard();
    dashboard.resize(1080, 760);
    dashboard.show();
    QApplication::setActiveWindow(&dashboard);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dashboard));
    // The mountain behind the timer is made in the background; the pictures wait for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return MountainWarmUp::isReady(); }, 20000));
    QCoreApplication::processEvents();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        golden.desktop.set(scheme);
        const char *name = scheme == ColorScheme::dark ? "dark" : "light";
        for (Destination page : {Destination::today, Destination::reports}) {
            golden.harness.model->setDestination(page);
            const QString file = QStringLiteral("%1-%2.png")
                                     .arg(page == Destination::today ? QStringLiteral("today")
                                                                     : QStringLiteral("reports"),
                                          QString::fromLatin1(name));
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(test::matchesGoldenImage(shot(dashboard), file, kTolerance));
        }
    }
}

TEST(LookGolden, TheTrayPanelInBothSchemes)
{
    if (prefersSpanish())
        GTEST_SKIP() << "the golden images are the English panel";
    GoldenShell golden;
    ASSERT_NE(golden.shell->tray(), nullptr);
    golden.shell->tray()->togglePanel();
    QWidget *panel = golden.shell->tray()->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(QTest::qWaitFor([] { return MountainWarmUp::isReady(); }, 20000));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        golden.desktop.set(scheme);
        const QString file = scheme == ColorScheme::dark ? QStringLiteral("tray-panel-dark.png")
                                                         : QStringLiteral("tray-panel-light.png");
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(test::matchesGoldenImage(shot(*panel), file, kTolerance));
    }
}

} // namespace
} // namespace ombrel
