/*
 * Checks that the profile chooser's and the pausing line's buttons lead to the Focus pane of
 * Settings. The three widgets are built separately and meet in the model: a click changes its
 * destination and pane, and the settings page follows. Events are processed after such changes,
 * before the page's views are looked up.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "ShownChildren.h"
#include "ShownSettings.h"

#include "views/BlockingLine.h"
#include "views/ProfileSelectionView.h"
#include "views/settings/AppRulesView.h"
#include "views/settings/BlockingSettings.h"
#include "views/settings/ProfileSettingsView.h"
#include "views/settings/SettingsView.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::AppModelHarness;

// The dashboard's Settings page on a model that starts on Today, with the timer card's profile
// chooser and pausing line beside it.
struct Dashboard
{
    Dashboard()
    {
        // Stored before start(), so the model begins with it. Pausing is on with no app chosen,
        // and in that state the line has to offer its chooseApps button.
        h.setPreferences(R"({"onboardingCompleted":true,"blocking":{"enabled":true,"apps":[]}})");
        h.start();
        page = std::make_unique<SettingsPage>(*h.model, h.views());
        page->resize(760, 900);
        page->show();
        profiles = std::make_unique<ProfileSelectionView>(*h.model, false);
        line = std::make_unique<BlockingLine>(*h.model, false);
        QCoreApplication::processEvents();
    }

    // Null both when Settings is not shown and when the open pane has no T. A check for absence
    // therefore means something only beside one that finds another view.
    template<typename T>
    [[nodiscard]] T *shown() const
    {
        SettingsView *view = test::shownSettings(*page);
        if (view == nullptr)
            return nullptr;
        return view->findChild<T *>();
    }

    // Declared first so that it is destroyed last, after the widgets that use its model.
    AppModelHarness h;
    std::unique_ptr<SettingsPage> page;
    std::unique_ptr<ProfileSelectionView> profiles;
    std::unique_ptr<BlockingLine> line;
};

TEST(SettingsSlots, EditProfilesAndChooseAppsOpenTheFocusPaneWithTheirViews)
{
    Dashboard d;
    // Choosing a pane does not open Settings by itself. It also makes the later move to Focus a
    // real change.
    d.h.model->setSettingsPane(SettingsPane::apps);
    ASSERT_NE(d.h.model->destination(), Destination::settings);
    EXPECT_FALSE(test::hasChild<SettingsView>(*d.page, u"settingsView"_s));

    test::child<QPushButton>(*d.profiles, u"editProfiles"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.h.model->destination(), Destination::settings);
    EXPECT_EQ(d.h.model->settingsPane(), SettingsPane::focus);
    ASSERT_NE(d.shown<ProfileSettingsView>(), nullptr);
    EXPECT_NE(d.shown<BlockingSettings>(), nullptr);
    EXPECT_EQ(d.shown<AppRulesView>(), nullptr);

    // Away to the Apps & sites pane, then the timer card's line brings the Focus pane back.
    d.h.model->setSettingsPane(SettingsPane::apps);
    QCoreApplication::processEvents();
    ASSERT_NE(d.shown<AppRulesView>(), nullptr);
    EXPECT_EQ(d.shown<BlockingSettings>(), nullptr);
    // The pane is still Apps here, so the next click has to change both destination and pane.
    d.h.model->setDestination(Destination::today);
    QCoreApplication::processEvents();
    QPushButton *chooseApps = test::child<QPushButton>(*d.line, u"chooseApps"_s);
    // The line itself is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the button was hidden explicitly.
    ASSERT_FALSE(chooseApps->isHidden());
    chooseApps->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.h.model->settingsPane(), SettingsPane::focus);
    BlockingSettings *blocking = d.shown<BlockingSettings>();
    ASSERT_NE(blocking, nullptr);
    EXPECT_TRUE(test::child<QAbstractButton>(*blocking, u"blockingToggle"_s)->isChecked());
    // The button leads to the pane only; the sheet for choosing apps must not open with it.
    EXPECT_EQ(test::shownChild<BlockingSheet>(*blocking, u"blockingSheet"_s), nullptr);
}

} // namespace
} // namespace ombrel
