/*
 * Renders the dashboard with each settings pane in it, checks how the page looks and saves a
 * picture of the window. Four loops are nested: run mode, window size, pane and colour scheme. The
 * model chooses the pane, the faked desktop scheme drives the appearance, and the checks then read
 * the widgets that result, so the settings must be open and the window exposed first.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "FakeSystemColorScheme.h"
#include "LookChecks.h"
#include "ShownSettings.h"
#include "SystemColorScheme.h"
#include "app/OmbrelApplication.h"
#include "views/DashboardView.h"
#include "views/settings/DataPane.h"
#include "views/settings/SettingsState.h"
#include "views/settings/SettingsView.h"

#include "LanguagePick.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace ombrel {
namespace {

// Every settings pane as the dashboard shows it, with a browser enabled (so its status row and
// Retry show) and the Data pane's deletion controls open.
TEST(Look, EverySettingsPaneReadsWellInBothSchemesAtBothSizes)
{
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview" : "user");
        test::AppModelHarness harness;
        test::FakeSystemColorScheme desktop{ColorScheme::light};
        // The resolver is reached through current() and outlives this round, while the fake is a
        // local of it; that is why the round ends by setting the pointer back to null.
        AppearanceResolver::current().setSystemColorScheme(&desktop);
        harness.setPreferences(
            R"({"onboardingCompleted":true,"enabledBrowsers":["org.mozilla.firefox"]})");
        AppModel &model = harness.start(
            false, preview ? QStringList{QStringLiteral("--preview")} : QStringList{});
        auto shell = std::make_unique<OmbrelApplication>(
            model,
            OmbrelApplication::Options{true, {}, nullptr, nullptr, nullptr, harness.views()});
        DashboardView &dashboard = shell->dashboard();
        model.openSettings(SettingsPane::focus);
        for (QSize size : {dashboard.minimumSize(), QSize(1080, 760)}) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
            dashboard.resize(size);
            dashboard.show();
            QApplication::setActiveWindow(&dashboard);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dashboard));
            // Exposure says nothing about the size: in the second round the window is exposed
            // already, and a window manager may answer a resize later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dashboard.size() == size; }));
            auto *page = test::child<SettingsPage>(dashboard, QStringLiteral("settingsPage"));
            for (SettingsPane pane : allSettingsPanes()) {
                model.setSettingsPane(pane);
                QCoreApplication::processEvents();
                // Looked up afresh for each pane, after the pending events have run, so that the
                // checks don't hold on to a view from the pane before.
                SettingsView *view = test::shownSettings(*page);
                ASSERT_NE(view, nullptr);
                if (auto *data = qobject_cast<DataPane *>(test::shownPane(*view)))
                    test::child<QToolButton>(*data, QStringLiteral("deleteDisclosure"))
                        ->setChecked(true);
                // Light comes twice: the third round catches colours that stay dark after the
                // switch back. Its picture has the same name as the first one and replaces it.
                for (ColorScheme scheme :
                     {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
                    const std::string name = title(pane).toStdString() + " " +
                                             (scheme == ColorScheme::dark ? "dark" : "light");
                    SCOPED_TRACE(name);
                    desktop.set(scheme);
                    EXPECT_TRUE(test::looksRight(page));
                    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
                    // The name keeps the rounds apart: in preview, 1080 wide and dark, it ends in
                    // -preview-1080-dark.png, or in -preview-1080-dark-es.png when Spanish is
                    // preferred.
                    dashboard.grab().save(
                        QStringLiteral(OMBREL_RENDER_DIR "/settings-") +
                        QString(title(pane)).remove(u' ').remove(u'&') +
                        (preview ? QStringLiteral("-preview-") : QStringLiteral("-")) +
                        QString::number(size.width()) +
                        (scheme == ColorScheme::dark ? QStringLiteral("-dark")
                                                     : QStringLiteral("-light")) +
                        (prefersSpanish() ? QStringLiteral("-es.png") : QStringLiteral(".png")));
                }
            }
        }
        // The shell goes first, while the model and the fake scheme it was shown with still exist.
        shell.reset();
        AppearanceResolver::current().setSystemColorScheme(nullptr);
    }
}

} // namespace
} // namespace ombrel
