/*
 * Runs the dashboard window on a started model and checks that the two stay in step. Clicks and
 * keys on the view change the model, and the view follows the model's destination, tracking state,
 * error message and onboarding flag once pending events have run, so the tests settle between an
 * action and a check. Tests that need a failing store or broken preferences build the harness by
 * hand, because these must be set before the model starts. Window placement and sidebar moves are
 * also checked as plain functions, without a window.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "FakeSystemColorScheme.h"
#include "LookChecks.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "views/DashboardState.h"
#include "views/DashboardView.h"
#include "views/SidebarRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using test::AppModelHarness;

// Holds a started model and its view. The view is declared last and so destroyed first, while the
// model it was built on still exists.
struct Dashboard
{
    AppModelHarness harness;
    AppModel *model = nullptr;
    std::unique_ptr<DashboardView> view;

    // Starts the model but shows nothing. Tests that only read texts, titles or the selection can
    // work on the hidden view.
    explicit Dashboard(bool development = false, const QStringList &arguments = {})
    {
        model = &harness.start(development, arguments);
        view = std::make_unique<DashboardView>(*model);
    }

    // Needed before a test sends clicks or keys, or asks whether a part is visible, since a child
    // of a hidden window never counts as visible. The window is made active so that its rows can
    // take the keyboard focus.
    void show()
    {
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
    }

    void settle() { QCoreApplication::processEvents(); }

    // The name is put together from the title, so Today is looked up as sidebarRowToday.
    SidebarRow *row(Destination destination) const
    {
        return test::child<SidebarRow>(
            *view, QStringLiteral("sidebarRow") + destinationTitle(destination));
    }
    // Whether the row is announced as the selected one.
    bool isSelected(Destination destination) const
    {
        return row(destination)->accessibleDescription() == QStringLiteral("selected");
    }
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return test::child<T>(*view, QString::fromLatin1(name));
    }
    QMessageBox *alert() const { return child<QMessageBox>("attentionAlert"); }
};

// Keeps a picture for a person to look at. Nothing compares it, and a failed write does not fail
// the test.
void saveRender(QWidget &widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(OMBREL_RENDER_DIR));
    widget.grab().save(QStringLiteral(OMBREL_RENDER_DIR "/") + name + QStringLiteral(".png"));
}

TEST(DashboardWindow, NeverPlacedOrSizedPastTheWorkArea)
{
    const QSize minimum(850, 620);
    // Left, top, right and bottom. The rectangles below are the client area, so the frame has to
    // fit around them.
    const QMargins frame(2, 30, 2, 2);
    // A 1280x800 screen with a 27 px panel at the top.
    const QRect work(0, 27, 1280, 773);
    // With this frame the client area starts at x 2 and y 57 at the earliest and is at most 773 -
    // 30 - 2 = 741 high. The window that hangs off the right and bottom moves back to x = 1280 - 2
    // - 900 = 378 and y = 800 - 2 - 650 = 148.
    const struct
    {
        const char *name;
        QRect client, expected;
    } cases[] = {
        {"the default size is taller than the work area",
         {100, 60, 1080, 760},
         {100, 57, 1080, 741}},
        {"fits as it is", {100, 80, 900, 650}, {100, 80, 900, 650}},
        {"reopened partly off the right and bottom", {900, 500, 900, 650}, {378, 148, 900, 650}},
        {"off the left and top", {-300, -50, 900, 650}, {2, 57, 900, 650}},
        {"a work area smaller than the minimum keeps the title bar in",
         {0, 0, 1080, 760},
         {2, 57, 1080, 741}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowInWorkArea(c.client, frame, work, minimum), c.expected);
    }
    // Smaller than the minimum size in both directions. The minimum wins, and the overflow goes to
    // the right and bottom, because a title bar off the screen could not be grabbed to move the
    // window.
    const QRect small(0, 0, 800, 600);
    const QRect placed = windowInWorkArea({200, 200, 1080, 760}, frame, small, minimum);
    EXPECT_EQ(placed.size(), minimum);
    EXPECT_EQ(placed.topLeft(), QPoint(2, 30)) << "the title bar stays on screen";
}

TEST(DashboardView, RowPageAndTitleFollowTheSelectedDestination)
{
    // No stored destination counts as Today.
    const struct
    {
        std::optional<Destination> stored;
        Destination shown;
        const char *page;
        const char *title;
    } cases[] = {
        {std::nullopt, Destination::today, "todayPage", "Today"},
        {Destination::today, Destination::today, "todayPage", "Today"},
        {Destination::reports, Destination::reports, "reportsPage", "Reports"},
        {Destination::settings, Destination::settings, "settingsPage", "Settings"},
    };
    // One dashboard goes through the cases in turn, so each change of destination also has to
    // clear the row selected before.
    Dashboard dashboard;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        dashboard.model->setDestination(c.stored);
        dashboard.settle();
        for (Destination d : allDestinations())
            EXPECT_EQ(dashboard.isSelected(d), d == c.shown) << destinationTitle(d).toStdString();
        EXPECT_EQ(
            dashboard.child<QStackedWidget>("pages")->currentWidget()->objectName().toStdString(),
            c.page);
        EXPECT_EQ(dashboard.view->windowTitle().toStdString(), c.title);
    }
}

TEST(DashboardView, ARowClickSelectsItsDestination)
{
    Dashboard dashboard;
    dashboard.show();
    QTest::mouseClick(dashboard.row(Destination::settings), Qt::LeftButton);
    // The click reaches the model at once; the title follows only after pending events have run.
    EXPECT_EQ(dashboard.model->destination(), Destination::settings);
    dashboard.settle();
    EXPECT_EQ(dashboard.view->windowTitle(), QStringLiteral("Settings"));
}

TEST(DashboardView, UpAndDownMoveTheSelectionAndStopAtTheEnds)
{
    // Selection and focus are given separately, because a move starts at the focused row. With
    // Today selected and Settings focused, Up leads to Reports; counted from the selection it
    // would stay on Today.
    const struct
    {
        const char *name;
        Destination selected;
        std::optional<Destination> focused;
        Qt::Key key;
        Destination expected;
    } cases[] = {
        {"up on Today stays",
         Destination::today,
         Destination::today,
         Qt::Key_Up,
         Destination::today},
        {"down on Settings stays",
         Destination::settings,
         Destination::settings,
         Qt::Key_Down,
         Destination::settings},
        {"down from Today",
         Destination::today,
         Destination::today,
         Qt::Key_Down,
         Destination::reports},
        {"up from Settings",
         Destination::settings,
         Destination::settings,
         Qt::Key_Up,
         Destination::reports},
        {"from the focused row, not the selection",
         Destination::today,
         Destination::settings,
         Qt::Key_Up,
         Destination::reports},
        {"left is ignored",
         Destination::reports,
         Destination::reports,
         Qt::Key_Left,
         Destination::reports},
        {"right is ignored",
         Destination::reports,
         Destination::reports,
         Qt::Key_Right,
         Destination::reports},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dashboard for each case, so that no focus or selection is left over from the one
        // before.
        Dashboard dashboard;
        dashboard.show();
        dashboard.model->setDestination(c.selected);
        dashboard.row(*c.focused)->setFocus();
        dashboard.settle();
        // Set again after the focus has moved, so the key press starts from exactly the pair in
        // the table even if focusing a row changed the selection.
        dashboard.model->setDestination(c.selected);
        QTest::keyClick(dashboard.row(*c.focused), c.key);
        dashboard.settle();
        EXPECT_EQ(dashboard.model->destination(), c.expected);
        EXPECT_EQ(dashboard.view->windowTitle(), destinationTitle(c.expected));
        EXPECT_TRUE(dashboard.isSelected(c.expected));
        // The focus has to move along with the selection, or a second key press would start from
        // the old row.
        EXPECT_TRUE(dashboard.row(c.expected)->hasFocus());
    }
}

TEST(DashboardView, WithoutAFocusedRowAMoveStartsFromTheSelection)
{
    // No selection stands for Today, so one step down is Reports.
    EXPECT_EQ(movedDestination(selectedDestination(std::nullopt), SidebarMove::down),
              Destination::reports);
    EXPECT_EQ(movedDestination(Destination::reports, SidebarMove::down), Destination::settings);
}

TEST(DashboardView, FooterAndToolbarForEachKindOfBuild)
{
    // A development build swaps the tracking footer for its own and gives the button a menu. A
    // preview keeps the normal footer, adds the sample note and disables the button.
    const struct
    {
        const char *name;
        bool development;
        QStringList arguments;
        bool devFooter;
        bool sample;
        const char *toolTitle;
        bool toolEnabled;
    } cases[] = {
        {"normal", false, {}, false, false, "Resume tracking", true},
        {"preview", false, {QStringLiteral("--preview")}, false, true, "Resume tracking", false},
        {"development", true, {}, true, false, "Dev", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dashboard dashboard(c.development, c.arguments);
        dashboard.show();
        EXPECT_EQ(dashboard.child<QLabel>("footerDevLabel")->isVisible(), c.devFooter);
        EXPECT_EQ(dashboard.child<QLabel>("footerDevNote")->isVisible(), c.devFooter);
        EXPECT_EQ(dashboard.child<QLabel>("footerTrackingText")->isVisible(), !c.devFooter);
        EXPECT_EQ(dashboard.child<QLabel>("footerLocalText")->isVisible(), !c.devFooter);
        EXPECT_EQ(dashboard.child<QLabel>("footerSampleText")->isVisible(), c.sample);
        auto *tool = dashboard.child<QToolButton>("toolbarButton");
        EXPECT_EQ(tool->text().toStdString(), c.toolTitle);
        EXPECT_EQ(tool->isEnabled(), c.toolEnabled);
        EXPECT_EQ(tool->menu() != nullptr, c.development);
        saveRender(*dashboard.view, QStringLiteral("dashboard-") + QString::fromLatin1(c.name));
    }
}

TEST(DashboardView, TheToolbarButtonTogglesTrackingAndTheFooterFollows)
{
    Dashboard dashboard;
    dashboard.show();
    auto *tool = dashboard.child<QToolButton>("toolbarButton");
    auto *text = dashboard.child<QLabel>("footerTrackingText");
    auto *dot = dashboard.child<QLabel>("footerTrackingDot");
    // Tracking is off after a plain start, so the first click below turns it on and the second
    // turns it off again.
    ASSERT_FALSE(dashboard.model->preferences().trackingEnabled);
    EXPECT_EQ(text->text(), QStringLiteral("Tracking paused"));
    const QColor muted = OmbrelTheme::muted().resolve(dot);
    // Reads a painted pixel a little way in from the corner, so this checks what is drawn and not
    // just a palette entry.
    EXPECT_EQ(dot->grab().toImage().pixelColor(2, 2), muted);

    QTest::mouseClick(tool, Qt::LeftButton);
    dashboard.settle();
    EXPECT_TRUE(dashboard.model->preferences().trackingEnabled);
    // The click must also write the preferences, or the choice would be lost at the next start.
    EXPECT_TRUE(dashboard.harness.defaults.data(Preferences::kKey).has_value()) << "saved";
    EXPECT_EQ(text->text(), QStringLiteral("Tracking enabled"));
    EXPECT_EQ(tool->text(), QStringLiteral("Pause tracking"));
    EXPECT_EQ(dot->grab().toImage().pixelColor(2, 2), OmbrelTheme::accent().resolve(dot));

    QTest::mouseClick(tool, Qt::LeftButton);
    dashboard.settle();
    EXPECT_FALSE(dashboard.model->preferences().trackingEnabled);
    EXPECT_EQ(tool->text(), QStringLiteral("Resume tracking"));
}

TEST(DashboardView, TheToolbarTooltipShowsTheStatusAsTyped)
{
    Dashboard dashboard;
    // Tracking has to be on before the status can name the window in front.
    ASSERT_TRUE(
        dashboard.model->updatePreferences([](Preferences &p) { p.trackingEnabled = true; }));
    // The ampersand, the quotes and the tag would each be changed or swallowed if the name were
    // read as markup.
    const QString name = QStringLiteral("Tom & Jerry's \"Notes\" <b>");
    dashboard.harness.windows.bringToFront(QStringLiteral("org.example.Notes"), name);
    // The model notices the new front window when time moves on, not when the window changes.
    dashboard.harness.advance(1);
    ASSERT_EQ(dashboard.model->trackingStatus(), QStringLiteral("Tracking ") + name);
    const QString tip = dashboard.child<QToolButton>("toolbarButton")->toolTip();
    // Drawn as the tooltip draws it: markup when it looks like markup, else as it stands.
    QString shown = tip;
    // Qt applies the same test to decide how to draw a tooltip. A tip that passes for markup must
    // have been escaped, so that turning it back into plain text gives the status unchanged.
    if (Qt::mightBeRichText(tip)) {
        QTextDocument document;
        document.setHtml(tip);
        shown = document.toPlainText();
    }
    EXPECT_EQ(shown, dashboard.model->trackingStatus());
}

struct AlertCase
{
    const char *name;
    bool storageFails;
    bool retryShown;
};

// The two messages arrive at different times. The storage failure is raised by the start, before
// the view exists, so the alert must pick up a message that is already there; the other one comes
// after the view is shown.
TEST(DashboardView, TheAlertShowsTheMessageAndOffersRetryOnlyAfterAStorageFailure)
{
    const AlertCase cases[] = {
        {"message while storage works", false, false},
        {"storage failure", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand, since the failure has to be set before the model starts and opens its
        // store.
        AppModelHarness harness;
        if (c.storageFails)
            harness.historyStores.failure = "the disk is full <b>bold</b>";
        AppModel &model = harness.start();
        DashboardView view(model);
        view.show();
        if (!c.storageFails)
            model.setErrorMessage(QStringLiteral("Could not save <i>settings</i>."));
        QCoreApplication::processEvents();
        auto *alert = view.findChild<QMessageBox *>(QStringLiteral("attentionAlert"));
        ASSERT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->text(), QStringLiteral("Tarvel Focus needs attention"));
        EXPECT_EQ(alert->informativeText(), *model.errorMessage());
        EXPECT_EQ(alert->textFormat(), Qt::PlainText);
        // Looks at the labels inside the box as well as its text format, because both messages
        // hold tags that must appear as typed. Exactly one label may carry the message.
        int plainMessages = 0;
        for (QLabel *label : alert->findChildren<QLabel *>())
            if (label->text() == *model.errorMessage() && label->textFormat() == Qt::PlainText)
                ++plainMessages;
        EXPECT_EQ(plainMessages, 1) << "the message is shown as plain text";
        auto *retry = alert->findChild<QAbstractButton *>(QStringLiteral("retryStorageButton"));
        EXPECT_EQ(retry->isVisible(), c.retryShown);
        EXPECT_TRUE(
            alert->findChild<QAbstractButton *>(QStringLiteral("dismissButton"))->isVisible());
        if (c.storageFails)
            saveRender(*alert, QStringLiteral("alert-storage"));
    }
}

TEST(DashboardView, TheAlertIsWideEnoughForAMessageThatNamesItsFile)
{
    AppModelHarness harness;
    // A text where a number belongs makes the preferences unreadable, which gives a long message
    // that includes a file name.
    harness.setPreferences(R"({"idleMinutes":"five"})");
    AppModel &model = harness.start();
    DashboardView view(model);
    view.show();
    QCoreApplication::processEvents();
    auto *alert = view.findChild<QMessageBox *>(QStringLiteral("attentionAlert"));
    ASSERT_TRUE(alert->isVisible());
    // The width means little until the window is on the screen with its final layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    EXPECT_TRUE(alert->informativeText().startsWith(QStringLiteral("Your settings could not")));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("Ombrel.preferences.v1.json")));
    EXPECT_GE(alert->width(), 440);
    // The text after the check is evaluated only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(test::clippingFaults(alert).empty()) << test::clippingFaults(alert).front();
    // A window of its own, it follows the page's scheme all the same.
    test::FakeSystemColorScheme desktop(ColorScheme::dark);
    AppearanceResolver::current().setSystemColorScheme(&desktop);
    EXPECT_EQ(alert->palette().color(QPalette::Window),
              OmbrelTheme::paper().resolve(ColorScheme::dark));
    EXPECT_TRUE(test::contrastFaults(alert).empty()) << test::contrastFaults(alert).front();
    // The resolver holds a pointer to the local scheme, which ends with this test, so it is taken
    // out first.
    AppearanceResolver::current().setSystemColorScheme(nullptr);
}

TEST(DashboardView, DismissOrEscapeClearsTheMessage)
{
    // Both ways out must clear the message in the model and not just close the box.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "dismiss");
        Dashboard dashboard;
        dashboard.show();
        dashboard.model->setErrorMessage(QStringLiteral("Export failed."));
        dashboard.settle();
        ASSERT_TRUE(dashboard.alert()->isVisible());
        if (escape)
            QTest::keyClick(dashboard.alert(), Qt::Key_Escape);
        else
            dashboard.alert()
                ->findChild<QAbstractButton *>(QStringLiteral("dismissButton"))
                ->click();
        dashboard.settle();
        EXPECT_FALSE(dashboard.model->errorMessage().has_value());
        EXPECT_FALSE(dashboard.alert()->isVisible());
    }
}

TEST(DashboardView, AMessageRaisedWhileTheAlertIsOpenSurvivesItsDismissal)
{
    Dashboard dashboard;
    dashboard.show();
    dashboard.model->setErrorMessage(QStringLiteral("First."));
    dashboard.settle();
    // The alert is already open; it takes over the newer text instead of keeping the first.
    dashboard.model->setErrorMessage(QStringLiteral("Second."));
    dashboard.settle();
    EXPECT_EQ(dashboard.alert()->informativeText(), QStringLiteral("Second."));
    dashboard.alert()->findChild<QAbstractButton *>(QStringLiteral("dismissButton"))->click();
    dashboard.settle();
    EXPECT_FALSE(dashboard.model->errorMessage().has_value());
}

TEST(DashboardView, ARetryThatFailsPresentsItsNewMessage)
{
    // A retry can fail with the very same text. An alert that only reacted to a changed text would
    // then stay closed, although the store still cannot be used.
    for (bool sameText : {false, true}) {
        SCOPED_TRACE(sameText ? "same text" : "new text");
        AppModelHarness harness;
        harness.historyStores.failure = "the disk is full";
        AppModel &model = harness.start();
        DashboardView view(model);
        view.show();
        QCoreApplication::processEvents();
        auto *alert = view.findChild<QMessageBox *>(QStringLiteral("attentionAlert"));
        ASSERT_TRUE(alert->isVisible());
        // A copy, because the retry replaces the model's message.
        const QString first = *model.errorMessage();
        if (!sameText)
            harness.historyStores.failure = "the disk is gone";
        // The click closes the box and runs the retry, so the alert has to come back on its own
        // for the new failure.
        alert->findChild<QAbstractButton *>(QStringLiteral("retryStorageButton"))->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(model.errorMessage().has_value()) << "the failed retry's message is kept";
        EXPECT_TRUE(model.collectionFailed());
        EXPECT_TRUE(alert->isVisible()) << "and presented again";
        EXPECT_EQ(alert->informativeText(), *model.errorMessage());
        if (!sameText) {
            EXPECT_NE(*model.errorMessage(), first);
        }
    }
}

TEST(DashboardView, ARetryThatWorksClosesTheAlert)
{
    AppModelHarness harness;
    harness.historyStores.failure = "the disk is full";
    AppModel &model = harness.start();
    DashboardView view(model);
    view.show();
    QCoreApplication::processEvents();
    auto *alert = view.findChild<QMessageBox *>(QStringLiteral("attentionAlert"));
    // The store can be opened from here on, so the same button now succeeds and must clear the
    // failure, the message and the alert together.
    harness.historyStores.failure.reset();
    alert->findChild<QAbstractButton *>(QStringLiteral("retryStorageButton"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.collectionFailed());
    EXPECT_FALSE(model.errorMessage().has_value());
    EXPECT_FALSE(alert->isVisible());
}

TEST(DashboardView, TheSheetIsBuiltFromTheCurrentSettingsAndStaysWhenSavingFails)
{
    Dashboard dashboard;
    std::vector<RhythmSheetArguments> built;
    dashboard.view->setSheetFactory([&](const RhythmSheetArguments &arguments, QWidget *parent) {
        built.push_back(arguments);
        return new QWidget(parent);
    });
    ASSERT_TRUE(dashboard.model->showOnboarding()) << "a first start asks for the rhythm";
    ASSERT_EQ(built.size(), 1U);
    EXPECT_FALSE(built[0].reviewing);
    EXPECT_FALSE(built[0].hasProfile);
    EXPECT_FALSE(built[0].websiteDetails);
    EXPECT_EQ(built[0].initial, dashboard.model->preferences().rhythm());
    // The factory gives its widget no name, so the view must have set this one.
    ASSERT_NE(dashboard.child("rhythmSheet"), nullptr);

    dashboard.harness.defaults.writeFailure = "no space";
    // A failed write has to come back as false, which tells the sheet to stay open and keep what
    // was entered.
    EXPECT_FALSE(built[0].save(std::nullopt));
    dashboard.settle();
    EXPECT_TRUE(dashboard.model->showOnboarding());
    EXPECT_NE(dashboard.child("rhythmSheet"), nullptr) << "a failed save leaves the sheet";

    dashboard.harness.defaults.writeFailure.reset();
    // The same callback is used a second time: a failed save must not use it up.
    EXPECT_TRUE(built[0].save(std::nullopt));
    dashboard.settle();
    EXPECT_FALSE(dashboard.model->showOnboarding());
    // The closed sheet is deleted later, and processing events here does not carry out such
    // deletions, so they are sent by hand before looking for the sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(test::hasChild(*dashboard.view, QStringLiteral("rhythmSheet")));

    // Opening it again has to build a new sheet through the factory, this time marked as a review
    // because the onboarding is done.
    dashboard.model->setShowOnboarding(true);
    dashboard.settle();
    ASSERT_EQ(built.size(), 2U);
    EXPECT_TRUE(built[1].reviewing) << "opened again after the onboarding";
}

} // namespace
} // namespace ombrel
