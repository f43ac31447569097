/*
 * Renders settings panes and the dialogs opened from them in the light and the dark scheme, puts
 * each through the shared look checks and saves pictures. Each test builds a Shell, opens a pane
 * through the model and processes events before it looks for widgets. Panes go through checkForm,
 * which looks at the top and the end of the scrolled form, while dialogs are checked and grabbed
 * on their own. The scheme is changed by setting the fake desktop that the Shell hands to
 * AppearanceResolver, so the Shell has to outlive every check.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "FakeSystemColorScheme.h"
#include "LookChecks.h"
#include "ShownChildren.h"
#include "ShownSettings.h"
#include "SystemColorScheme.h"

#include "LanguagePick.h"
#include "app/OmbrelApplication.h"
#include "platform/linux/InstalledApplicationsXdg.h"
#include "views/DashboardView.h"
#include "views/settings/AppRulesView.h"
#include "views/settings/BlockedAppPicker.h"
#include "views/settings/BlockingSettings.h"
#include "views/settings/ProfileSettingsView.h"
#include "views/settings/SettingsView.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// Upper bound for waits on the list of applications. qWaitFor returns as soon as its condition
// holds, so a passing run does not spend the ten seconds.
constexpr int kWaitMs = 10000;

// The dashboard at Settings on the development build's sample history, with profiles, rules and
// applications to pause stored, and the fixture folder's applications installed.
struct Shell
{
    // Members are destroyed in reverse order, so the harness, declared first, outlives the
    // application that runs on its model.
    test::AppModelHarness harness;
    test::FakeSystemColorScheme desktop{ColorScheme::light};
    AppModel *model = nullptr;
    std::unique_ptr<OmbrelApplication> shell;

    Shell()
    {
        // The resolver is shared state and is given a plain pointer to a member, which the
        // destructor has to take back. It is set before the model starts, so everything begins in
        // light.
        AppearanceResolver::current().setSystemColorScheme(&desktop);
        model = &harness.start(true);
        model->seedDevelopmentData(true);
        EXPECT_TRUE(model->updatePreferences([](Preferences &p) {
            p.onboardingCompleted = true;
            p.blocking.enabled = true;
            p.blocking.apps = {{"org.example.Radio", "Radio"}, {"slack", "Slack"}};
            // Durations are in seconds: 3000, 600, 1200 is 50 minutes of focus with breaks of 10
            // and 20. The second name is exactly 40 characters long, and the tests edit and delete
            // that profile to see the dialogs with a long name.
            p.profiles = {{Uuid::random(), "Deep work", TimerConfiguration(3000, 600, 1200)},
                          {Uuid::random(),
                           "Reading with a rather long name of forty",
                           TimerConfiguration(1500, 300, 900)}};
            p.selectedProfileID = p.profiles[0].id;
            // The final true marks the host as excluded.
            p.rules.emplace_back(Uuid::random(),
                                 TrackingRule::Kind::domain,
                                 "news.example.com",
                                 ActivityCategory::entertainment,
                                 true);
        }));
        model->setShowOnboarding(false);
        ViewServices services = harness.views();
        // Replaces the source of applications with one that reads the fixture folder, so the lists
        // do not depend on what the machine has installed.
        services.applications = std::make_shared<const platform::InstalledApplicationsXdg>(
            platform::InstalledApplicationsXdg::Environment{
                {QStringLiteral(OMBREL_RULES_FIXTURES)}, {}, {}, {}});
        shell = std::make_unique<OmbrelApplication>(
            *model, OmbrelApplication::Options{true, {}, nullptr, nullptr, nullptr, services});
        DashboardView &view = shell->dashboard();
        view.resize(1080, 760);
        view.show();
        QApplication::setActiveWindow(&view);
        // gtest's ASSERT macros cannot be used in a constructor, so a failure here is recorded and
        // the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    ~Shell()
    {
        // The application goes first, while the model and the fake desktop still exist. The
        // resolver then lets go of the desktop before that member is destroyed.
        shell.reset();
        AppearanceResolver::current().setSystemColorScheme(nullptr);
    }

    // Null while the settings page shows no view; checkForm turns that into a test failure.
    [[nodiscard]] QScrollArea *form() const
    {
        auto *page = test::child<SettingsPage>(shell->dashboard(), u"settingsPage"_s);
        SettingsView *view = test::shownSettings(*page);
        return view ? test::child<QScrollArea>(*view, u"settingsForm"_s) : nullptr;
    }
};

const char *schemeName(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? "dark" : "light";
}

// Spanish runs add "-es", so "settings-focus-dark" becomes settings-focus-dark-es.png and does not
// overwrite the other language's picture.
void saveRender(QWidget *window, const std::string &name)
{
    // Saving a picture does not create its folder; mkpath does, and also succeeds when the folder
    // is already there.
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    window->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/") + QString::fromStdString(name) +
                        (prefersSpanish() ? u"-es.png"_s : u".png"_s));
}

// Looks at the whole form, scrolled from its top to its end.
void checkForm(Shell &shell, const std::string &name)
{
    QScrollArea *form = shell.form();
    ASSERT_NE(form, nullptr);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(schemeName(scheme));
        shell.desktop.set(scheme);
        // The light round leaves the form at its end, so the dark round has to scroll back.
        form->verticalScrollBar()->setValue(0);
        EXPECT_TRUE(test::looksRight(form));
        saveRender(&shell.shell->dashboard(), name + "-" + schemeName(scheme));
        form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
        const test::LookFaults faults = test::contrastFaults(form);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(faults.empty()) << faults.front();
        saveRender(&shell.shell->dashboard(), name + "-end-" + schemeName(scheme));
    }
    shell.desktop.set(ColorScheme::light);
}

TEST(RulesLook, TheFocusPaneWithItsProfileEditorReadsWell)
{
    Shell shell;
    shell.model->openSettings(SettingsPane::focus);
    QCoreApplication::processEvents();
    auto *profiles = test::child<ProfileSettingsView>(shell.form(), u"profileSettings"_s);
    ASSERT_NE(profiles, nullptr);
    profiles->edit(shell.model->preferences().profiles[1]);
    QCoreApplication::processEvents();
    checkForm(shell, "settings-focus");
}

TEST(RulesLook, TheAppsPaneAndItsChooserOfAppsReadWell)
{
    Shell shell;
    shell.model->openSettings(SettingsPane::apps);
    QCoreApplication::processEvents();
    checkForm(shell, "settings-apps");

    auto *rules = test::child<AppRulesView>(shell.form(), u"appsPane"_s);
    ASSERT_NE(rules, nullptr);
    // The dialog is looked up right after click() returns, so the button has to open it without
    // blocking; a nested event loop would hold the test here.
    test::child<QPushButton>(*rules, u"rulesAddApp"_s)->click();
    AddAppDialog *dialog = test::child<AddAppDialog>(*rules, u"addAppDialog"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, kWaitMs));
    QCoreApplication::processEvents();
    // Light comes twice to show that going back from dark leaves no dark colours behind. The last
    // picture replaces the first, as both have the same name.
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(schemeName(scheme));
        shell.desktop.set(scheme);
        EXPECT_TRUE(test::looksRight(dialog));
        saveRender(dialog, std::string("add-app-") + schemeName(scheme));
    }
}

TEST(RulesLook, TheDeleteConfirmationReadsWell)
{
    Shell shell;
    shell.model->openSettings(SettingsPane::focus);
    QCoreApplication::processEvents();
    auto *profiles = test::child<ProfileSettingsView>(shell.form(), u"profileSettings"_s);
    ASSERT_NE(profiles, nullptr);
    // Only asks the question: no button is pressed, so the profile stays stored.
    profiles->requestDelete(shell.model->preferences().profiles[1]);
    QWidget *dialog = test::child<QMessageBox>(*profiles, u"deleteProfileDialog"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(schemeName(scheme));
        shell.desktop.set(scheme);
        EXPECT_TRUE(test::looksRight(dialog));
        saveRender(dialog, std::string("delete-profile-") + schemeName(scheme));
    }
}

TEST(RulesLook, TheSheetOfAppsToPauseReadsWell)
{
    Shell shell;
    shell.model->openSettings(SettingsPane::focus);
    QCoreApplication::processEvents();
    auto *blocking = test::child<BlockingSettings>(shell.form(), u"blockingSettings"_s);
    ASSERT_NE(blocking, nullptr);
    test::child<QPushButton>(*blocking, u"blockingChoose"_s)->click();
    BlockingSheet *sheet = test::shownChild<BlockingSheet>(*blocking, u"blockingSheet"_s);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // The catalogue is an optional that stays empty until loading ends. Without this wait the
    // sheet could be judged before its rows are there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return test::child<BlockedAppPicker>(*sheet, u"blockedAppPicker"_s)
                ->catalog()
                .has_value();
        },
        kWaitMs));
    QCoreApplication::processEvents();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(schemeName(scheme));
        shell.desktop.set(scheme);
        EXPECT_TRUE(test::looksRight(sheet));
        saveRender(sheet, std::string("blocking-sheet-") + schemeName(scheme));
    }
}

} // namespace
} // namespace ombrel
