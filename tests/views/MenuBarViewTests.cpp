/*
 * Drives the menu bar panel with an AppModel from a test harness and checks its texts, its buttons
 * and the actions it calls. Panel starts the model, shows the view and records each action as a
 * string in its log, so a test clicks a button and then reads the log or the model. The totals
 * text is also checked by itself, from a MetricsReport filled in by hand.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "views/MenuBarState.h"
#include "views/MenuBarView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using test::AppModelHarness;

TEST(MenuBarPanel, TotalsLineStaysPluralForEveryCount)
{
    // The last row's 10920 seconds are 3 hours and 2 minutes.
    const struct
    {
        double focusSeconds;
        int completed;
        const char *text;
    } cases[] = {
        {0, 0, "Today: 0s active focus · 0 Pomodoros"},
        {1500, 1, "Today: 25m active focus · 1 Pomodoros"},
        {3 * 3600 + 120, 7, "Today: 3h 2m active focus · 7 Pomodoros"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        MetricsReport totals;
        totals.focusSeconds = c.focusSeconds;
        totals.completedPomodoros = c.completed;
        EXPECT_EQ(menuBarTotalsText(totals).toStdString(), c.text);
    }
}

// Members are destroyed in reverse order, so the view goes first, while the log and the harness
// behind the model still exist. The actions capture `this`, so a Panel must stay where it was
// built.
struct Panel
{
    AppModelHarness harness;
    AppModel *model = nullptr;
    std::vector<std::string> calls;
    std::unique_ptr<MenuBarView> view;

    explicit Panel(const QStringList &arguments = {})
    {
        model = &harness.start(false, arguments);
        MenuBarView::Actions actions;
        // The destination is read at the moment of the call, so the entry shows whether it was set
        // before the dashboard was opened. An unset one is logged as today.
        actions.openDashboard = [this] {
            calls.push_back("open at " + std::to_string(static_cast<int>(
                                             model->destination().value_or(Destination::today))));
        };
        actions.quit = [this] {
            calls.push_back("quit");
        };
        view = std::make_unique<MenuBarView>(*model, actions);
        view->show();
        // Handles the events that showing the view has queued, so tests start with a settled
        // panel.
        QCoreApplication::processEvents();
    }
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return test::child<T>(*view, QString::fromLatin1(name));
    }
};

TEST(MenuBarPanel, ShowsTodaysTotalsFromTheModel)
{
    Panel panel;
    EXPECT_EQ(panel.child<QLabel>("panelTotals")->text(),
              QStringLiteral("Today: 0s active focus · 0 Pomodoros"));
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    panel.view->grab().save(QStringLiteral(OMBREL_RENDER_DIR "/menubar-panel.png"));

    // A session finished while the panel was closed is there when it opens.
    panel.view->hide();
    panel.model->startSession(SessionKind::focus);
    // One second past 25 minutes, so the focus session has ended and counts as one Pomodoro.
    panel.harness.advance(25 * 60 + 1);
    QCoreApplication::processEvents();
    panel.view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.child<QLabel>("panelTotals")->text(),
              QStringLiteral("Today: 0s active focus · 1 Pomodoros"))
        << "active focus counts only time with activity, and nothing was tracked";
}

TEST(MenuBarPanel, TheTrackingButtonFlipsTheSettingAndItsTitle)
{
    Panel panel;
    auto *button = panel.child<QPushButton>("panelTracking");
    EXPECT_EQ(button->text(), QStringLiteral("Resume tracking"));
    // Taken before the click, since starting the model may already have written settings.
    const int writes = panel.harness.defaults.writes;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.model->preferences().trackingEnabled);
    EXPECT_GT(panel.harness.defaults.writes, writes) << "saved";
    EXPECT_EQ(button->text(), QStringLiteral("Pause tracking"));
}

TEST(MenuBarPanel, InPreviewTheTrackingButtonShowsItsTitleButCannotBePressed)
{
    Panel panel({QStringLiteral("--preview")});
    auto *button = panel.child<QPushButton>("panelTracking");
    EXPECT_EQ(button->text(), QStringLiteral("Resume tracking"));
    EXPECT_FALSE(button->isEnabled());
}

TEST(MenuBarPanel, NavigationSetsTheDestinationBeforeOpeningTheDashboard)
{
    // Keep the today row last: an unset destination is logged as today too, so in first place a
    // button that set nothing would still pass. After the settings row it has to change the
    // destination.
    const struct
    {
        const char *button;
        Destination destination;
    } cases[] = {
        {"panelOpenReports", Destination::reports},
        {"panelOpenSettings", Destination::settings},
        {"panelOpenToday", Destination::today},
    };
    Panel panel;
    panel.model->setSettingsPane(SettingsPane::data);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        panel.calls.clear();
        QTest::mouseClick(panel.child<QPushButton>(c.button), Qt::LeftButton);
        ASSERT_EQ(panel.calls.size(), 1U);
        EXPECT_EQ(panel.calls[0], "open at " + std::to_string(static_cast<int>(c.destination)));
        EXPECT_EQ(panel.model->settingsPane(), SettingsPane::data) << "the pane is left alone";
    }
}

TEST(MenuBarPanel, TheQuitButtonEndsTheApplication)
{
    Panel panel;
    auto *quit = panel.child<QToolButton>("panelQuit");
    EXPECT_EQ(quit->toolTip(), QStringLiteral("Quit Tarvel Focus"));
    EXPECT_EQ(quit->accessibleName(), QStringLiteral("Quit Tarvel Focus"));
    QTest::mouseClick(quit, Qt::LeftButton);
    // Comparing the whole log also shows that the click opened nothing and quit just once.
    EXPECT_EQ(panel.calls, std::vector<std::string>{"quit"});
}

} // namespace
} // namespace ombrel
