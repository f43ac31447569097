#include "AppModelHarness.h"
#include "Children.h"
#include "TrayClicks.h"
#include "app/OmbrelApplication.h"
#include "app/ShellState.h"
#include "app/TimerCommands.h"
#include "app/TrayController.h"
#include "platform/linux/TerminationSignals.h"
#include "scenes/setup/RhythmSetup.h"
#include "services/AppBlocker.h"
#include "views/DashboardView.h"
#include "views/MenuBarView.h"
#include "views/ReportsView.h"
#include "views/TimerView.h"
#include "views/TodayView.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace ombrel {
namespace {

using test::AppModelHarness;

// A model of a user past the onboarding who keeps the app out of the taskbar, so that with a
// tray the dashboard is ordered out at launch.
AppModel &startSettled(AppModelHarness &harness)
{
    // The reference stays tied to the harness, which must outlive it. The checks here are EXPECT
    // and not ASSERT because a fatal assertion returns without a value, which a function returning
    // a reference can't do.
    AppModel &model = harness.start();
    EXPECT_TRUE(model.updatePreferences([](Preferences &p) {
        p.showInDock = false;
        p.onboardingCompleted = true;
    }));
    // Whether the onboarding is showing is state of its own beside the stored preference. Left on,
    // it would keep the dashboard open at launch even with a tray and the taskbar setting off.
    model.setShowOnboarding(false);
    return model;
}

// The dashboard hides for one combination only: the first three flags false and a tray present.
// Each of the next three rows turns on a single reason to stay, so a decision that ignores one of
// them fails on its own row.
TEST(LaunchDecision, TheDashboardGoesOnlyWhenNothingNeedsItAndATrayIsThere)
{
    const struct
    {
        bool showInDock, showOnboarding, collectionFailed, trayAvailable, hides;
    } cases[] = {
        {false, false, false, true, true},
        {true, false, false, true, false},
        {false, true, false, true, false},
        {false, false, true, true, false},
        {true, true, true, true, false},
        // Without a tray the dashboard is the only way in: it stays, whatever the setting.
        {false, false, false, false, false},
        {true, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "dock " << c.showInDock << " onboarding " << c.showOnboarding << " failed "
                     << c.collectionFailed << " tray " << c.trayAvailable);
        EXPECT_EQ(hidesDashboardAtLaunch(
                      {c.showInDock, c.showOnboarding, c.collectionFailed, c.trayAvailable}),
                  c.hides);
    }
    // Of these three pairs only (false, true) gives up the taskbar entry; changing either value
    // from there keeps it.
    EXPECT_TRUE(keepsTaskbarEntry(false, false));
    EXPECT_FALSE(keepsTaskbarEntry(false, true));
    EXPECT_TRUE(keepsTaskbarEntry(true, true));
}

// The text is the application's name followed by "ready" or by the title passed in. In the ready
// phase that title is the name itself and isn't repeated. A paused timer reads just like a running
// one.
TEST(TrayText, ReadyOrTheRemainingTime)
{
    EXPECT_EQ(trayText(TimerPhase::ready, QStringLiteral("Tarvel Focus")),
              QStringLiteral("Tarvel Focus, ready"));
    EXPECT_EQ(trayText(TimerPhase::running, QStringLiteral("24:59")),
              QStringLiteral("Tarvel Focus, 24:59"));
    EXPECT_EQ(trayText(TimerPhase::paused, QStringLiteral("12:00")),
              QStringLiteral("Tarvel Focus, 12:00"));

    // The same text from a live model: a focus session that starts at 25:00 and advances one
    // second gives 24:59, which proves that the window title is a fit input for the tray text.
    AppModelHarness harness;
    AppModel &model = harness.start();
    EXPECT_EQ(trayText(model.timer().phase(), model.windowTitle()),
              QStringLiteral("Tarvel Focus, ready"));
    model.startSession(SessionKind::focus);
    harness.advance(1);
    EXPECT_EQ(trayText(model.timer().phase(), model.windowTitle()),
              QStringLiteral("Tarvel Focus, 24:59"));
}

TEST(TimerCommands, TitlesAndEnabledStateFollowThePhase)
{
    AppModelHarness harness;
    AppModel &model = harness.start();
    TimerCommands commands(model);
    QAction *pause = commands.pauseResume();
    EXPECT_EQ(commands.startFocus()->text(), QStringLiteral("Start Focus"));
    EXPECT_EQ(commands.startFocus()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    EXPECT_EQ(pause->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    // With the application context the shortcut works from whichever window of the program is
    // active, not just from the one that holds the action.
    EXPECT_EQ(pause->shortcutContext(), Qt::ApplicationShortcut);

    // Events are processed before the actions are read, so that a title or enabled state still
    // waiting in the queue has arrived. The title doubles as the trace, which names the failing
    // step.
    const auto expect = [&](const char *title, bool enabled, TimerPhase phase) {
        SCOPED_TRACE(title);
        QCoreApplication::processEvents();
        EXPECT_EQ(model.timer().phase(), phase);
        EXPECT_EQ(pause->text().toStdString(), title);
        EXPECT_EQ(pause->isEnabled(), enabled);
    };
    // Before a session the action is disabled but still reads "Pause Timer"; the title changes to
    // "Resume Timer" only while paused. One action thus serves both directions, and triggering it
    // twice returns to running.
    expect("Pause Timer", false, TimerPhase::ready);
    EXPECT_TRUE(commands.startFocus()->isEnabled());
    commands.startFocus()->trigger();
    expect("Pause Timer", true, TimerPhase::running);
    pause->trigger();
    expect("Resume Timer", true, TimerPhase::paused);
    pause->trigger();
    expect("Pause Timer", true, TimerPhase::running);
}

TEST(TimerCommands, TheShortcutsWorkFromTheDashboard)
{
    // Past the rhythm setup, whose sheet would take the keys while it is open.
    AppModelHarness harness;
    AppModel &model = startSettled(harness);
    // The first option says whether there is a tray, the second is the callback that ends the
    // loop, empty here, and the third is the window access that the blocker needs.
    OmbrelApplication shell(model, {false, {}, nullptr, nullptr, nullptr, harness.views()});
    shell.launch();
    DashboardView &dashboard = shell.dashboard();
    // Qt matches a shortcut against the active window, so the dashboard must be exposed and active
    // before the keys are sent; otherwise they could go unnoticed and the phase would stay ready.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dashboard));
    QApplication::setActiveWindow(&dashboard);
    QTest::keyClick(&dashboard, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model.timer().phase(), TimerPhase::running);
    QTest::keyClick(&dashboard, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model.timer().phase(), TimerPhase::paused);
    // The list holds pointers, so this proves that the File menu shows the shell's own action
    // objects. Copies with the same titles would fail, and could drift from the tray's state.
    const QList<QAction *> menu = dashboard.fileMenu()->actions();
    EXPECT_TRUE(menu.contains(test::child<QAction>(shell, QStringLiteral("startFocusCommand"))));
    EXPECT_TRUE(menu.contains(test::child<QAction>(shell, QStringLiteral("pauseResumeCommand"))));
}

TEST(RhythmSheet, OpensAtTheFirstStartAndForAReviewFromTheFocusPane)
{
    // A first start: the setup is over the dashboard; Later closes it and marks the setup done
    // without changing the rhythm.
    {
        AppModelHarness harness;
        AppModel &model = harness.start();
        OmbrelApplication shell(model, {false, {}, nullptr, nullptr, nullptr, harness.views()});
        shell.launch();
        auto *setup = test::child<RhythmSetup>(shell.dashboard(), QStringLiteral("rhythmSheet"));
        ASSERT_NE(setup, nullptr);
        // The flow knows whether it was opened for a first setup or for a review; the second half
        // of the test expects the opposite value.
        EXPECT_FALSE(setup->flow().inputs().reviewing);
        setup->skip();
        EXPECT_FALSE(model.showOnboarding());
        EXPECT_TRUE(model.preferences().onboardingCompleted);
        // Freshly built preferences give the default focus length to compare with, so the test
        // needs no number that would go stale when the default changes.
        EXPECT_DOUBLE_EQ(model.preferences().timer.focus, Preferences().timer.focus);
        // The sheet may outlive the call that closes it until the event loop has run, hence the
        // wait for it to leave the dashboard's children.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !test::hasChild<RhythmSetup>(shell.dashboard(), QStringLiteral("rhythmSheet"));
        }));
    }
    // Past it, "Review my rhythm…" opens it again from the rhythm in force.
    AppModelHarness harness;
    AppModel &model = startSettled(harness);
    OmbrelApplication shell(model, {false, {}, nullptr, nullptr, nullptr, harness.views()});
    shell.launch();
    EXPECT_FALSE(test::hasChild<RhythmSetup>(shell.dashboard(), QStringLiteral("rhythmSheet")));
    // The review button is looked up on the Focus pane of the settings, so that pane is opened
    // first.
    model.openSettings(SettingsPane::focus);
    auto *review = test::child<QPushButton>(shell.dashboard(), QStringLiteral("reviewRhythm"));
    ASSERT_NE(review, nullptr);
    review->click();
    auto *setup = test::child<RhythmSetup>(shell.dashboard(), QStringLiteral("rhythmSheet"));
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->flow().inputs().reviewing);
    EXPECT_TRUE(setup->flow().draft().aids.contains(FocusAid::timer));
    // Cancel leaves the preferences as they were.
    const Json before = model.preferences().toJson();
    setup->skip();
    EXPECT_FALSE(model.showOnboarding());
    EXPECT_EQ(model.preferences().toJson(), before);
}

TEST(Termination, RunsOnceAcrossASignalTheLogoutAndTheQuit)
{
    // Each of the signals that ask the process to end takes the same path as the quit command.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        AppModelHarness harness;
        AppModel &model = harness.start();
        // Counts the requests to end the loop. The callback only counts, so the test's process
        // lives on and can ask the shell to end again.
        int quits = 0;
        OmbrelApplication shell(
            model, {false, [&] { ++quits; }, nullptr, nullptr, nullptr, harness.views()});
        // The signals must be taken over before the first raise: the default action of each of the
        // three would end the test process.
        platform::TerminationSignals signals;
        shell.listenTo(signals);
        shell.launch();
        model.startSession(SessionKind::focus);
        harness.advance(3);

        ASSERT_EQ(::raise(signal), 0);
        // The signal is answered through the event loop and not inside raise(), so the test has to
        // let the loop run until the callback has been called.
        ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
        EXPECT_TRUE(shell.terminated());
        EXPECT_EQ(model.timer().phase(), TimerPhase::paused) << "the final work paused the timer";

        // Anything that ran the final work a second time would pause this again: the same
        // signal once more, the logout, the final work alone, the quit command.
        model.resume();
        // The running timer is the probe for the rest of the test: the final work pauses it, so a
        // timer still running at the end shows that the work wasn't repeated.
        ASSERT_EQ(model.timer().phase(), TimerPhase::running);
        ASSERT_EQ(::raise(signal), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 2; }, 5000));
        shell.sessionEnding();
        shell.terminate();
        shell.quit();
        // The count goes from 1 to 2 with the second signal, and to 3 with quit(). The logout and
        // the final work alone leave it as it is, since neither asks the loop to end.
        EXPECT_EQ(model.timer().phase(), TimerPhase::running);
        EXPECT_EQ(quits, 3) << "each quit still ends the loop";
    }
}

TEST(Launch, TheDashboardStaysOrGoesByTheDecision)
{
    for (bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        AppModelHarness harness;
        AppModel &model = startSettled(harness);
        OmbrelApplication shell(model, {tray, {}, nullptr, nullptr, nullptr, harness.views()});
        shell.launch();
        // Launch shows the dashboard first in both cases. The hide waits for the event loop, so it
        // hasn't happened yet at this point.
        EXPECT_TRUE(shell.dashboard().isVisible()) << "shown at launch";
        EXPECT_GE(harness.presentation.updates, 1);
        EXPECT_GE(harness.presentation.publishes, 1);
        QCoreApplication::processEvents();
        // The queued hide has now run, if the decision asked for it: with a tray the window is
        // gone, without one it stays.
        EXPECT_EQ(shell.dashboard().isVisible(), !tray);
        EXPECT_EQ(shell.tray() != nullptr, tray);

        // Closing hides the window only where the tray brings it back; else it goes to the
        // taskbar, and the program never runs on out of reach.
        shell.dashboard().close();
        // Without a tray the closed window is minimised, which Qt still counts as visible, so both
        // checks expect the same value. With a tray it was already hidden and stays so.
        EXPECT_EQ(shell.dashboard().isVisible(), !tray);
        EXPECT_EQ(shell.dashboard().isMinimized(), !tray);
        EXPECT_FALSE(shell.terminated());
        shell.reopen();
        EXPECT_TRUE(shell.dashboard().isVisible()) << "the same window comes back";
        EXPECT_FALSE(shell.dashboard().isMinimized());
    }
}

TEST(Launch, ASecondLaunchDuringStartUpKeepsTheDashboard)
{
    // Another copy's request can be waiting when the loop starts, ahead of the hide at launch.
    AppModelHarness harness;
    AppModel &model = startSettled(harness);
    OmbrelApplication shell(model, {true, {}, nullptr, nullptr, nullptr, harness.views()});
    shell.launch();
    shell.reopen();
    // The hide queued by launch() would run here, as in the test above. The reopen came before it
    // and must win, or the user who started the program again would see no window.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.dashboard().isVisible());
}

TEST(Launch, TheBlockerPausesTheListedApplicationsOnceLaunched)
{
    const QString game = QStringLiteral("org.example.Game");
    AppModelHarness harness;
    // The running application is listed before the model starts, and its identifier is the one put
    // on the block list below: the blocker's match rests on the two being equal.
    harness.windows.running = {{game, game, 100}};
    AppModel &model = harness.start();
    ASSERT_TRUE(model.updatePreferences([&](Preferences &p) {
        p.onboardingCompleted = true;
        p.blocking.enabled = true;
        p.blocking.apps = {{game.toStdString(), "Game"}};
    }));

    // A shell given no window access has no blocker at all, even though blocking is enabled in the
    // preferences. It shares the model with the second shell but is never launched.
    OmbrelApplication withoutWindows(model,
                                     {false, {}, nullptr, nullptr, nullptr, harness.views()});
    EXPECT_EQ(withoutWindows.blocker(), nullptr) << "nothing to pause with";

    OmbrelApplication shell(model,
                            {false, {}, &harness.windows, nullptr, nullptr, harness.views()});
    ASSERT_NE(shell.blocker(), nullptr);
    EXPECT_FALSE(shell.blocker()->isStarted()) << "it waits for the launch";
    shell.launch();
    EXPECT_TRUE(shell.blocker()->isStarted());
    model.startFocus();
    // Pausing shows as the identifier in the harness's list of hidden applications. The test asks
    // for at least one entry, as the blocker may hide the same application more than once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::count(harness.windows.hidden.begin(), harness.windows.hidden.end(), game) >=
                   1;
        },
        5000));
}

TEST(TrayPanel, OpensBesideTheIconOnWhicheverEdgeTheTrayIs)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(350, 300);
    // The panel keeps 4 pixels from the icon and is centred on it along the tray's edge, then
    // moved into the available area. At the top middle the icon's lower side is 2 + 24 = 26, so y
    // is 30; its centre is (948 + 971) / 2 = 959, as QRect rounds down, and 959 - 175 = 784. In
    // the top right corner the centre 1891 would give x = 1716, which is pulled back to 1920 - 350
    // = 1570.
    const struct
    {
        const char *name;
        QRect icon;
        QRect available; // the screen less the tray's panel
        TrayEdge edge;
        QRect expected;
    } cases[] = {
        {"top right corner",
         {1880, 2, 24, 24},
         {0, 28, 1920, 1052},
         TrayEdge::top,
         {1570, 30, 350, 300}},
        {"top, in the middle",
         {948, 2, 24, 24},
         {0, 28, 1920, 1052},
         TrayEdge::top,
         {784, 30, 350, 300}},
        {"bottom right corner opens above the icon",
         {1880, 1054, 24, 24},
         {0, 0, 1920, 1052},
         TrayEdge::bottom,
         {1570, 750, 350, 300}},
        {"bottom left corner",
         {4, 1054, 24, 24},
         {0, 0, 1920, 1052},
         TrayEdge::bottom,
         {0, 750, 350, 300}},
        {"left edge opens to the right of the icon",
         {2, 500, 24, 24},
         {28, 0, 1892, 1080},
         TrayEdge::left,
         {30, 361, 350, 300}},
        {"left edge, icon at the bottom end",
         {2, 1050, 24, 24},
         {28, 0, 1892, 1080},
         TrayEdge::left,
         {30, 780, 350, 300}},
        {"right edge opens to the left of the icon",
         {1894, 500, 24, 24},
         {0, 0, 1892, 1080},
         TrayEdge::right,
         {1540, 361, 350, 300}},
        {"right edge, icon at the top end",
         {1894, 4, 24, 24},
         {0, 0, 1892, 1080},
         TrayEdge::right,
         {1540, 0, 350, 300}},
        {"the pointer at a bottom panel, no icon rectangle",
         {1000, 1075, 1, 1},
         {0, 0, 1920, 1080},
         TrayEdge::bottom,
         {825, 771, 350, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The edge is found from the whole screen and the position from the available area,
        // because the icon itself usually lies outside the latter, within the tray's panel.
        EXPECT_EQ(trayEdge(c.icon, screen), c.edge);
        const QRect panel = trayPopupGeometry(c.icon, size, screen, c.available);
        EXPECT_EQ(panel, c.expected);
        // Two rules that hold for every row whatever its numbers: the panel lies fully in the
        // available area and leaves the icon free to be clicked.
        EXPECT_TRUE(c.available.contains(panel));
        EXPECT_FALSE(panel.intersects(c.icon)) << "the panel covers the icon";
    }
}

TEST(TrayPanel, StaysBesideThePointerWhenItsSizeChangesAfterOpening)
{
    AppModelHarness harness;
    AppModel &model = startSettled(harness);
    OmbrelApplication shell(model, {true, {}, nullptr, nullptr, nullptr, harness.views()});
    ASSERT_NE(shell.tray(), nullptr);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // Offscreen trays give no icon rectangle: the pointer at the bottom right corner stands in.
    const QPoint pointer = available.bottomRight() - QPoint(3, 3);
    // The pointer is put 3 pixels inside the corner. A cursor move may take effect later, so the
    // test waits for it; opening the panel earlier would place it by the old position.
    QCursor::setPos(screen, pointer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == pointer; }, 2000));

    QWidget *panel = test::trayPanel();
    ASSERT_TRUE(test::openPanelByClicks(*shell.tray()));
    EXPECT_TRUE(available.contains(panel->frameGeometry()));
    EXPECT_LT(panel->frameGeometry().bottom(), pointer.y()) << "opens above a bottom tray";

    // The panel's content grows after it was placed: it is placed again, still inside.
    panel->resize(panel->size() + QSize(2, 2));
    // Centring on a pointer so near the right side pushes the panel against that side. Two more
    // pixels of width then cross it, unless the shell places the panel again after the resize.
    ASSERT_TRUE(QTest::qWaitFor([&] { return available.contains(panel->frameGeometry()); }, 2000))
        << "the panel grew past the screen's edge";
    EXPECT_FALSE(panel->frameGeometry().contains(pointer));
    panel->hide();

    // The right-click menu, opened at the pointer as the tray does, moves beside it too.
    QMenu *menu = test::trayMenu();
    menu->popup(pointer);
    // A menu normally opens with a corner at the point it is given, which would put it over the
    // icon. The checks below want it wholly above the pointer and within the available area.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_FALSE(menu->geometry().contains(pointer)) << "the menu covers the icon";
    EXPECT_LT(menu->geometry().bottom(), pointer.y());
    EXPECT_TRUE(available.contains(menu->geometry()));
    menu->hide();
}

TEST(TrayPanel, TheTrayMenuHoldsTheCommands)
{
    AppModelHarness harness;
    AppModel &model = harness.start();
    OmbrelApplication shell(model, {true, {}, nullptr, nullptr, nullptr, harness.views()});
    ASSERT_NE(shell.tray(), nullptr);
    QStringList titles;
    for (QAction *action : test::trayMenu()->actions())
        if (!action->isSeparator())
            titles << action->text();
    // Comparing whole lists fixes the order as well as the titles. Separators are left out, so
    // they can move without breaking the test.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Open Tarvel Focus"),
                           QStringLiteral("Start Focus"),
                           QStringLiteral("Pause Timer"),
                           QStringLiteral("Quit Tarvel Focus")}));
    EXPECT_EQ(shell.tray()->toolTip(), QStringLiteral("Tarvel Focus, ready"));
    model.startSession(SessionKind::focus);
    harness.advance(1);
    // The tooltip follows the model without a call to the shell: starting the session and
    // advancing the clock is enough to change it.
    EXPECT_EQ(shell.tray()->toolTip(), QStringLiteral("Tarvel Focus, 24:59"));
}

TEST(Shell, TheTrayPanelHoldsTheCompactCardAndTheDashboardTheTodayAndReportsPages)
{
    for (bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        AppModelHarness harness;
        AppModel &model = harness.start();
        OmbrelApplication shell(model, {tray, {}, nullptr, nullptr, nullptr, harness.views()});
        const DashboardView &dashboard = shell.dashboard();

        // The page the dashboard shows at each destination.
        const auto pageAt = [&](Destination destination) {
            model.setDestination(destination);
            QCoreApplication::processEvents();
            return test::child<QStackedWidget>(dashboard, QStringLiteral("pages"))->currentWidget();
        };
        auto *today = qobject_cast<TodayView *>(pageAt(Destination::today));
        ASSERT_NE(today, nullptr);
        const TimerView *full = test::child<TimerView>(*today, QStringLiteral("timerCard"));
        EXPECT_NE(qobject_cast<ReportsView *>(pageAt(Destination::reports)), nullptr);
        QWidget *settings = pageAt(Destination::settings);
        EXPECT_EQ(qobject_cast<TodayView *>(settings), nullptr);
        EXPECT_EQ(qobject_cast<ReportsView *>(settings), nullptr);
        model.setDestination(Destination::today);
        // findChildren searches all levels, including pages that aren't showing, so a second timer
        // card anywhere in the dashboard would be counted.
        EXPECT_EQ(dashboard.findChildren<TimerView *>().size(), 1) << "the Today page's card only";

        if (!tray) {
            EXPECT_EQ(shell.tray(), nullptr);
            continue;
        }
        ASSERT_NE(shell.tray(), nullptr);
        QWidget *panel = test::trayPanel();
        MenuBarView *view = shell.tray()->panelView();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(panel->isAncestorOf(view));
        const TimerView *card = test::child<TimerView>(*view, QStringLiteral("compactTimerCard"));
        EXPECT_TRUE(view->isAncestorOf(card));
        EXPECT_EQ(panel->findChildren<TimerView *>().size(), 1);
        // A widget has one parent, so the panel and the dashboard can't share a card. Each has its
        // own, and both show the same model.
        EXPECT_NE(card->window(), full->window());
    }
}

TEST(TrayPanel, ALeftClickOnTheIconOpensThePanelAndTheNextClosesIt)
{
    AppModelHarness harness;
    AppModel &model = startSettled(harness);
    OmbrelApplication shell(model, {true, {}, nullptr, nullptr, nullptr, harness.views()});
    // The launch is needed here so that the dashboard gets hidden; only then does its later
    // appearance prove that the panel's button brought it back.
    shell.launch();
    QCoreApplication::processEvents();
    ASSERT_FALSE(shell.dashboard().isVisible()) << "ordered out at launch";
    ASSERT_NE(shell.tray(), nullptr);
    QWidget *panel = test::trayPanel();
    // The tray host reports clicks on the icon through its activation signal.
    ASSERT_NE(shell.tray()->findChild<QSystemTrayIcon *>(), nullptr);
    const auto activate = [&](QSystemTrayIcon::ActivationReason reason) {
        test::clickTrayIcon(*shell.tray(), reason);
    };

    // The right click has the menu; the middle button does nothing.
    for (const auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
        activate(reason);
        EXPECT_FALSE(panel->isVisible()) << reason;
    }

    activate(QSystemTrayIcon::Trigger);
    ASSERT_TRUE(panel->isVisible());
    // The popup flag makes Qt close the panel on a press outside it, which the sequence further
    // down relies on.
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(panel->screen(), nullptr);
    EXPECT_TRUE(panel->screen()->availableGeometry().contains(panel->geometry()))
        << "clamped to the screen";
    EXPECT_FALSE(shell.dashboard().isVisible()) << "the panel alone";

    // With no press reported beforehand the panel is still open when the click arrives, so the
    // click itself has to close it.
    activate(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(panel->isVisible());

    // A click on the icon while the panel is open: its press, outside the popup, closes the
    // panel first, and the click that it ends must not open the panel again.
    ASSERT_TRUE(test::openPanelByClicks(*shell.tray()));
    // The press goes to the panel's own window because an open popup receives the mouse even
    // outside its bounds. The point is relative to the panel, so (-20, -20) lies above and to the
    // left of it.
    QTest::mousePress(panel->windowHandle(), Qt::LeftButton, {}, QPoint(-20, -20));
    QCoreApplication::processEvents();
    ASSERT_FALSE(panel->isVisible()) << "a press outside the popup closes it";
    // By now the panel is hidden, so a plain toggle would open it again. The shell has to
    // recognise this click as the end of the press that closed it.
    activate(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(panel->isVisible());

    // A later click opens it again, and its buttons lead into the dashboard.
    ASSERT_TRUE(test::openPanelByClicks(*shell.tray()));
    auto *reports = test::child<QPushButton>(panel, QStringLiteral("panelOpenReports"));
    ASSERT_NE(reports, nullptr);
    // One click must do four things: close the panel, show the dashboard, set the model's
    // destination and bring up the matching page.
    QTest::mouseClick(reports, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(shell.dashboard().isVisible());
    EXPECT_EQ(model.destination(), Destination::reports);
    EXPECT_TRUE(
        test::child<ReportsView>(shell.dashboard(), QStringLiteral("reportsPage"))->isVisible());
}

} // namespace
} // namespace ombrel
