/*
 * Builds a complete application over a fake desktop scheme and clock, then checks its pages and
 * its tray panel for looks and contrast. Shell sets up one starting situation and undoes it on
 * destruction, so each combination of start and session state gets a fresh application. Within one
 * Shell the window is resized, the page changed and the scheme switched live, and a picture is
 * saved after the checks. Sizes and schemes thus share the same running session.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "FakeSystemColorScheme.h"
#include "LookChecks.h"
#include "SystemColorScheme.h"
#include "TrayClicks.h"
#include "app/OmbrelApplication.h"
#include "app/TrayController.h"
#include "views/DashboardState.h"
#include "views/DashboardView.h"
#include "views/MenuBarView.h"

#include "LanguagePick.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ombrel {
namespace {

using test::AppModelHarness;

// What a user meets: the first start (nothing recorded yet) and a history with sessions and
// activity (the development build's sample reports), each with a session running or not.
enum class Start { first, sample, storageFailed };

// Owns everything one application needs. The harness and the fake scheme are declared before the
// shell, so they outlive it.
struct Shell
{
    AppModelHarness harness;
    test::FakeSystemColorScheme desktop{ColorScheme::light};
    // Not owned: it points at the model that harness.start() returned, and is valid as long as the
    // harness is.
    AppModel *model = nullptr;
    std::unique_ptr<OmbrelApplication> shell;

    explicit Shell(Start start)
    {
        // Built while the desktop still counts as light, switched afterwards, as at a start.
        AppearanceResolver::current().setSystemColorScheme(&desktop);
        // Set before start(), so the failure is already in place when the model comes up.
        if (start == Start::storageFailed)
            harness.historyStores.failure = "The history file could not be read.";
        model = &harness.start(start == Start::sample);
        if (start == Start::sample) {
            // The sample start relies on the seeded data alone. The other two get past the
            // onboarding by hand, with tracking paused.
            model->seedDevelopmentData(true);
        } else {
            EXPECT_TRUE(model->updatePreferences([](Preferences &p) {
                p.onboardingCompleted = true;
                p.trackingEnabled = false;
            }));
            model->setShowOnboarding(false);
        }
        shell = std::make_unique<OmbrelApplication>(
            *model,
            OmbrelApplication::Options{true, {}, nullptr, nullptr, nullptr, harness.views()});
    }
    ~Shell()
    {
        // Destroyed here and not left to the member order, because the shell must be gone before
        // the resolver loses its scheme in the next line.
        shell.reset();
        AppearanceResolver::current().setSystemColorScheme(nullptr);
    }

    DashboardView &dashboard() const { return shell->dashboard(); }

    // Returns nothing because the ASSERT macros can only be used in a void function. It may be
    // called again on a visible window, which then only changes size.
    void showDashboard(QSize size)
    {
        DashboardView &view = dashboard();
        view.resize(size);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Being exposed does not mean the new size has arrived, so this waits for the exact size
        // before anything is measured.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.size() == size; }));
        QCoreApplication::processEvents();
    }
};

const char *schemeName(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? "dark" : "light";
}

// What was checked, kept as a picture to look at (build/.../renders).
void saveRender(QWidget *window, const std::string &name)
{
    // Creates the directory with its parents, and succeeds when it is already there.
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    window->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/") + QString::fromStdString(name) +
                        (prefersSpanish() ? QStringLiteral("-es.png") : QStringLiteral(".png")));
}

TEST(Look, EveryPageReadsWellInBothSchemesAtBothSizes)
{
    for (Start start : {Start::first, Start::sample, Start::storageFailed}) {
        for (const char *state : {"ready", "running", "break"}) {
            // The failed storage is looked at without a session only, which makes seven shells in
            // all: three for each of the other starts and one here.
            if (start == Start::storageFailed && std::string_view(state) != "ready")
                continue;
            Shell shell(start);
            SCOPED_TRACE(start == Start::first    ? "first start"
                         : start == Start::sample ? "sample history"
                                                  : "storage failed");
            SCOPED_TRACE(state);
            const std::string_view now(state);
            if (now != "ready") {
                shell.model->startSession(now == "break" ? SessionKind::shortBreak
                                                         : SessionKind::focus);
                // Moves the harness on, so the pages show a session under way and not one at its
                // very first moment.
                shell.harness.advance(3);
            }
            DashboardView &dashboard = shell.dashboard();
            for (QSize size : {dashboard.minimumSize(), QSize(1080, 760)}) {
                SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
                shell.showDashboard(size);
                for (Destination page : {Destination::today, Destination::reports}) {
                    shell.model->setDestination(page);
                    QCoreApplication::processEvents();
                    // Light comes twice so that the way back from dark is checked too: a colour
                    // left over from dark would show in the third pass. That pass saves under the
                    // same names as the first, so its pictures are the ones kept.
                    for (ColorScheme scheme :
                         {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
                        SCOPED_TRACE(destinationTitle(page).toStdString() + " " +
                                     schemeName(scheme));
                        shell.desktop.set(scheme);
                        auto *scrolling = test::child<QScrollArea>(
                            dashboard,
                            page == Destination::today ? QStringLiteral("todayPage")
                                                       : QStringLiteral("reportsPage"));
                        EXPECT_TRUE(test::looksRight(scrolling));
                        // And what lies below the fold.
                        scrolling->verticalScrollBar()->setValue(
                            scrolling->verticalScrollBar()->maximum());
                        // The contrast is measured a second time because other text is in view
                        // now. The message is built only on failure, when the list has a first
                        // entry.
                        EXPECT_TRUE(test::contrastFaults(scrolling).empty())
                            << test::contrastFaults(scrolling).front();
                        // A sample history with a running session at 1080 in dark gives
                        // sample-running-1080-, then the page's title, then -dark. The lower end
                        // of the page adds -end.
                        const std::string name = std::string(start == Start::first    ? "first"
                                                             : start == Start::sample ? "sample"
                                                                                      : "failed") +
                                                 "-" + state + "-" + std::to_string(size.width()) +
                                                 "-" + destinationTitle(page).toStdString() + "-" +
                                                 schemeName(scheme);
                        saveRender(&dashboard, name + "-end");
                        // Back to the top for the second picture, and so that the next scheme's
                        // full check starts from there.
                        scrolling->verticalScrollBar()->setValue(0);
                        saveRender(&dashboard, name);
                    }
                }
            }
        }
    }
}

// Takes the sample history only, once idle and once in a focus session, with a new shell for each.
TEST(Look, TheTrayPanelReadsWellInBothSchemes)
{
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "session running" : "ready");
        Shell shell(Start::sample);
        if (running) {
            // Tasks are switched on before one is set, and its text is long on purpose, to strain
            // a narrow panel.
            EXPECT_TRUE(
                shell.model->updatePreferences([](Preferences &p) { p.taskEnabled = true; }));
            shell.model->setTask(QStringLiteral(
                "Write the quarterly report for the board and the long appendix of figures"));
            shell.model->startSession(SessionKind::focus);
            shell.harness.advance(3);
        }
        ASSERT_NE(shell.shell->tray(), nullptr);
        // A toggle, so it is called once per shell: the panel starts closed and stays open through
        // the three schemes.
        shell.shell->tray()->togglePanel();
        QWidget *panel = test::trayPanel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
            SCOPED_TRACE(schemeName(scheme));
            shell.desktop.set(scheme);
            // The width must hold at 350 whatever the scheme, and however long the task text is.
            EXPECT_EQ(panel->width(), 350);
            EXPECT_TRUE(test::looksRight(panel));
            saveRender(panel,
                       std::string("panel-") + (running ? "running" : "ready") + "-" +
                           schemeName(scheme));
        }
    }
}

} // namespace
} // namespace ombrel
