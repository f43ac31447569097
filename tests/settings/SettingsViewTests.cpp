/*
 * These tests run the settings page on a real model with fake ports and check both directions: a
 * click on a widget must change the model or the stored preferences, and a change in the model
 * must show in the widgets. Widgets are found by object name, so renaming one in a pane breaks its
 * test. Failures are injected through the fake defaults and history stores, some before the start
 * to hit loading and some after it to hit saving. The deletion tests use a real history file with
 * known days and ask the model what is left. Where an update may arrive later, the test runs the
 * event loop before it looks.
 */
#include "Children.h"
#include "SettingsFixture.h"
#include "StepperParts.h"
#include "TemporaryFolder.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include "views/settings/AppearancePane.h"
#include "views/settings/DataPane.h"
#include "views/settings/FocusPane.h"
#include "views/settings/SettingsState.h"
#include "views/settings/Stepper.h"
#include "views/settings/TrackingPane.h"

#include "SystemColorScheme.h"

#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::child;
using test::click;
using test::SettingsFixture;
using test::stepper;

// The whole text is compared, so a change of wording in the model has to be repeated here.
constexpr const char *kLoadRefusal = "Settings could not be read. Retry storage before changing "
                                     "settings; the existing file has been preserved.";

// The headers of the form's sections, top to bottom.
QStringList sectionHeaders(const SettingsForm &form)
{
    // Follows the layout's order and skips items that are not form sections; a spacer has no
    // widget, and the cast of a null pointer gives null. Visibility is not looked at, so a section
    // that is merely hidden would still be listed.
    QStringList headers;
    for (int i = 0; i < form.layout()->count(); ++i)
        if (auto *section = qobject_cast<FormSection *>(form.layout()->itemAt(i)->widget()))
            headers << child<QLabel>(*section, u"sectionHeader"_s)->text();
    return headers;
}

TEST(SettingsPage, PickerFollowsAndWritesTheModelsPane)
{
    SettingsFixture t;
    t.start();
    SegmentedChoice *picker = child<SegmentedChoice>(t.view(), u"settingsSection"_s);
    ASSERT_EQ(picker->count(), 5);
    // The picker's index is the pane's place in the declared order, so 3 is Apps & sites and 4 is
    // Data. The accessible name is compared because Qt reads a single ampersand in a button's text
    // as a mnemonic mark.
    EXPECT_EQ(picker->button(3)->accessibleName(), u"Apps & sites"_s);
    EXPECT_EQ(picker->accessibleName(), u"Settings section"_s);
    EXPECT_EQ(picker->current(), 0);
    EXPECT_EQ(t.shownPane()->objectName(), u"focusPane"_s);

    click(picker->button(4));
    EXPECT_EQ(t.h.model->settingsPane(), SettingsPane::data);
    EXPECT_EQ(t.shownPane()->objectName(), u"dataPane"_s);

    // Another view opens a pane through the model; the picker follows.
    t.h.model->openSettings(SettingsPane::tracking);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->current(), 2);
    EXPECT_EQ(t.shownPane()->objectName(), u"trackingPane"_s);
    t.h.model->setSettingsPane(SettingsPane::apps);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.shownPane()->objectName(), u"appsPane"_s);
}

TEST(SettingsPage, ExistsOnlyWhileTheDashboardShowsSettings)
{
    SettingsFixture t;
    t.start();
    // A QPointer becomes null when its object is destroyed, which lets the test see the view's end
    // without touching freed memory.
    QPointer<SettingsView> first = &t.view();
    ASSERT_TRUE(first);
    t.h.model->setDestination(Destination::today);
    // Carries out pending deleteLater calls now. An ordinary processEvents call can leave them
    // waiting for an outer event loop, and the pointer below would then still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(test::hasChild<SettingsView>(*t.page, u"settingsView"_s));
    EXPECT_TRUE(first.isNull());
    t.open();
    EXPECT_TRUE(test::hasChild<SettingsView>(*t.page, u"settingsView"_s));
}

TEST(FocusPane, StepperShowsStoredMinutesAndWritesWholeMinutes)
{
    SettingsFixture t;
    // Timers are stored in seconds. The focus value of 90 lies between two steps, the short break
    // of 3600 is at the upper end of 60 minutes and the long break of 60 is at the lower end of 1
    // minute.
    t.start(
        R"({"onboardingCompleted":true,"timer":{"focus":90,"shortBreak":3600,"longBreak":60}})");
    FocusPane &pane = t.pane<FocusPane>();
    EXPECT_EQ(stepper(pane, u"focusMinutes"_s).label->text(), u"Focus: 1 min"_s);
    EXPECT_EQ(stepper(pane, u"shortBreakMinutes"_s).label->text(), u"Short break: 60 min"_s);
    EXPECT_EQ(stepper(pane, u"longBreakMinutes"_s).label->text(), u"Long break: 1 min"_s);

    click(stepper(pane, u"focusMinutes"_s).increment);
    // The step starts from the minute shown, not from the stored seconds: 90 s shows as 1, up
    // gives 2, and 120 is written rather than 150.
    EXPECT_EQ(t.preferences().timer.focus, 120.0);
    EXPECT_EQ(stepper(pane, u"focusMinutes"_s).label->text(), u"Focus: 2 min"_s);

    // At the ends of their ranges the steps are not offered and nothing is written.
    const int writes = t.h.defaults.writes;
    EXPECT_FALSE(stepper(pane, u"shortBreakMinutes"_s).increment->isEnabled());
    EXPECT_FALSE(stepper(pane, u"longBreakMinutes"_s).decrement->isEnabled());
    // Calls the button's own click, which does nothing on a disabled button. The write counter
    // then shows that not even an unchanged value was saved.
    stepper(pane, u"shortBreakMinutes"_s).increment->click();
    stepper(pane, u"longBreakMinutes"_s).decrement->click();
    EXPECT_EQ(t.preferences().timer.shortBreak, 3600.0);
    EXPECT_EQ(t.preferences().timer.longBreak, 60.0);
    EXPECT_EQ(t.h.defaults.writes, writes);

    click(stepper(pane, u"shortBreakMinutes"_s).decrement);
    // One step down from 60 leaves 59 minutes, or 3540 s, so up is on offer again.
    EXPECT_EQ(t.preferences().timer.shortBreak, 59 * 60.0);
    EXPECT_TRUE(stepper(pane, u"shortBreakMinutes"_s).increment->isEnabled());
}

TEST(FocusPane, ARefusedWriteShowsTheOldValueAndTheMessage)
{
    const struct
    {
        const char *name;
        // Chooses where the failure is placed. A read failure has to be there before the start,
        // when the preferences are loaded; a write failure is set after it, so the start itself is
        // not disturbed and only the click meets it.
        bool unreadable;
        std::string expected;
    } cases[] = {
        {"preferences not loaded", true, kLoadRefusal},
        {"save failed", false, "Settings could not be saved. disk full"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture t;
        if (c.unreadable)
            t.h.defaults.readFailure = "permission denied";
        t.start();
        if (!c.unreadable)
            t.h.defaults.writeFailure = "disk full";
        // The failed load may already have reported an error. Clearing it proves that the message
        // checked below comes from the click.
        t.h.model->setErrorMessage(std::nullopt);
        FocusPane &pane = t.pane<FocusPane>();
        QAbstractButton *sound = child<QAbstractButton>(pane, u"completionSound"_s);
        ASSERT_FALSE(sound->isChecked());
        click(sound);
        EXPECT_FALSE(sound->isChecked());
        EXPECT_FALSE(t.preferences().soundEnabled);
        ASSERT_TRUE(t.h.model->errorMessage().has_value());
        EXPECT_EQ(t.h.model->errorMessage()->toStdString(), c.expected);

        // The label is compared with its own earlier text because the two cases need not show the
        // same number.
        const QString before = stepper(pane, u"focusMinutes"_s).label->text();
        click(stepper(pane, u"focusMinutes"_s).increment);
        EXPECT_EQ(stepper(pane, u"focusMinutes"_s).label->text(), before);
    }
}

TEST(FocusPane, ReviewRhythmAsksForTheSetup)
{
    SettingsFixture t;
    t.start();
    FocusPane &pane = t.pane<FocusPane>();
    EXPECT_FALSE(t.h.model->showOnboarding());
    click(child<QPushButton>(pane, u"reviewRhythm"_s));
    // The button only raises a flag in the model; settings stays on the same pane object, as the
    // pointer comparison below shows.
    EXPECT_TRUE(t.h.model->showOnboarding());
    // The page stays as it was.
    EXPECT_EQ(t.shownPane(), &pane);
    EXPECT_EQ(sectionHeaders(pane),
              (QStringList{u"Your rhythm"_s,
                           u"Block apps"_s,
                           u"Profiles"_s,
                           u"Custom timer"_s,
                           u"Sound & notifications"_s}));
}

TEST(AppearancePane, ChoicesWriteTheirFieldAndTheDevelopmentBuildHasNoTaskbarSection)
{
    {
        SettingsFixture t;
        t.start();
        AppearancePane &pane = t.show<AppearancePane>(SettingsPane::appearance);
        EXPECT_EQ(sectionHeaders(pane),
                  (QStringList{u"Theme"_s, u"Menu bar"_s, u"Desktop widget"_s}));
        EXPECT_EQ(child<SegmentedChoice>(pane, u"appearance"_s)->button(0)->text(), u"System"_s);
        EXPECT_EQ(child<SegmentedChoice>(pane, u"timerSize"_s)->button(2)->text(), u"Medium"_s);
        EXPECT_EQ(child<SegmentedChoice>(pane, u"appearance"_s)->current(), 0);
        EXPECT_EQ(child<SegmentedChoice>(pane, u"timerSize"_s)->current(), 0);
        QAbstractButton *taskbar = child<QAbstractButton>(pane, u"showInTaskbar"_s);
        EXPECT_TRUE(taskbar->isChecked());

        // The counter is read after the start, whose own updates must not be counted. The three
        // clicks that follow must add exactly three, one for each preference written.
        const int updates = t.h.presentation.updates;
        click(child<SegmentedChoice>(pane, u"appearance"_s)->button(2));
        click(child<SegmentedChoice>(pane, u"timerSize"_s)->button(1));
        click(taskbar);
        EXPECT_EQ(t.preferences().appearance, Appearance::dark);
        EXPECT_EQ(t.preferences().desktopWidget, DesktopWidgetSize::small);
        // The taskbar switch writes the field called showInDock.
        EXPECT_FALSE(t.preferences().showInDock);
        // Each took effect at once.
        EXPECT_EQ(t.h.presentation.updates, updates + 3);

        // A refused choice goes back to the stored one.
        t.h.defaults.writeFailure = "read-only";
        // The click has already moved the picker to index 1 when the save fails, so the pane must
        // set it back to 2, the dark choice still stored.
        click(child<SegmentedChoice>(pane, u"appearance"_s)->button(1));
        EXPECT_EQ(t.preferences().appearance, Appearance::dark);
        EXPECT_EQ(child<SegmentedChoice>(pane, u"appearance"_s)->current(), 2);
    }
    {
        SettingsFixture t;
        // The second argument starts the development build, in which the Menu bar section and its
        // taskbar switch are not built at all, rather than hidden or disabled.
        t.start(R"({"onboardingCompleted":true})", true);
        AppearancePane &pane = t.show<AppearancePane>(SettingsPane::appearance);
        EXPECT_EQ(sectionHeaders(pane), (QStringList{u"Theme"_s, u"Desktop widget"_s}));
        EXPECT_FALSE(test::hasChild<QAbstractButton>(pane, u"showInTaskbar"_s));
    }
}

// The switch of one browser, with its status and Retry.
struct BrowserRow
{
    QAbstractButton *toggle;
    QWidget *statusRow;
    QLabel *status;
    QPushButton *retry;
};

BrowserRow browserRow(const TrackingPane &pane, const QString &name)
{
    // Object names are a prefix plus the browser's title, such as browserFirefox and retryFirefox.
    // The widgets belong to the pane, so a row may be used only as long as that pane exists.
    return {child<QAbstractButton>(pane, u"browser"_s + name),
            child<QWidget>(pane, u"browserStatusRow"_s + name),
            child<QLabel>(pane, u"browserStatus"_s + name),
            child<QPushButton>(pane, u"retry"_s + name)};
}

TEST(TrackingPane, BrowserSwitchesShowTheirStatusWithRetryWhileOn)
{
    SettingsFixture t;
    // Preferences identify browsers by application id, while the widgets are named by title;
    // Chrome is stored here as com.google.Chrome.
    t.start(R"({"onboardingCompleted":true,"enabledBrowsers":["com.google.Chrome"]})");
    TrackingPane &pane = t.show<TrackingPane>(SettingsPane::tracking);
    const BrowserRow firefox = browserRow(pane, u"Firefox"_s);
    const BrowserRow chromium = browserRow(pane, u"Chromium"_s);
    const BrowserRow chrome = browserRow(pane, u"Chrome"_s);
    EXPECT_FALSE(firefox.toggle->isChecked());
    // isHidden tells whether the row itself was hidden, whatever the state of its parents, so the
    // check does not depend on the window being on screen.
    EXPECT_TRUE(firefox.statusRow->isHidden());
    EXPECT_TRUE(chromium.statusRow->isHidden());
    // Enabled before this start, not asked yet.
    EXPECT_TRUE(chrome.toggle->isChecked());
    EXPECT_FALSE(chrome.statusRow->isHidden());
    EXPECT_EQ(chrome.status->text(), u"Open the browser to grant access"_s);

    click(firefox.toggle);
    EXPECT_TRUE(t.preferences().enabledBrowsers.contains("org.mozilla.firefox"));
    EXPECT_FALSE(firefox.statusRow->isHidden());
    // Switching a browser on records a status at once, which is why this text differs from
    // Chrome's, for which nothing has been recorded since the start. Retry replaces either text
    // with one that names the browser.
    EXPECT_EQ(firefox.status->text(), u"Waiting for browser to be foreground"_s);
    click(firefox.retry);
    EXPECT_EQ(firefox.status->text(), u"Open Firefox to retry"_s);
    click(chrome.retry);
    EXPECT_EQ(chrome.status->text(), u"Open Chrome to retry"_s);

    click(firefox.toggle);
    EXPECT_FALSE(t.preferences().enabledBrowsers.contains("org.mozilla.firefox"));
    EXPECT_TRUE(firefox.statusRow->isHidden());

    // A refused write leaves the switch and the membership as they were.
    t.h.defaults.writeFailure = "read-only";
    click(chromium.toggle);
    EXPECT_FALSE(chromium.toggle->isChecked());
    EXPECT_TRUE(chromium.statusRow->isHidden());
    EXPECT_FALSE(t.preferences().enabledBrowsers.contains("org.chromium.Chromium"));
}

TEST(TrackingPane, TrackingSwitchAndIdleStepper)
{
    SettingsFixture t;
    // 30 is the upper end of the idle range, so only down is offered. Unlike the timers, this
    // value is stored in minutes, and one step writes 29.
    t.start(R"({"onboardingCompleted":true,"idleMinutes":30})");
    TrackingPane &pane = t.show<TrackingPane>(SettingsPane::tracking);
    EXPECT_EQ(stepper(pane, u"idleMinutes"_s).label->text(), u"Idle after 30 minutes"_s);
    EXPECT_FALSE(stepper(pane, u"idleMinutes"_s).increment->isEnabled());
    click(stepper(pane, u"idleMinutes"_s).decrement);
    EXPECT_EQ(t.preferences().idleMinutes, 29);
    EXPECT_EQ(stepper(pane, u"idleMinutes"_s).label->text(), u"Idle after 29 minutes"_s);

    EXPECT_FALSE(child<QAbstractButton>(pane, u"trackActivity"_s)->isChecked());
    click(child<QAbstractButton>(pane, u"trackActivity"_s));
    EXPECT_TRUE(t.preferences().trackingEnabled);
    // Switched elsewhere (the toolbar): the pane follows the model.
    ASSERT_TRUE(t.h.model->updatePreferences([](Preferences &p) { p.trackingEnabled = false; }));
    // The pane hears of this change from the model, not from its own click, so the test lets the
    // event loop run until the switch has followed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !child<QAbstractButton>(pane, u"trackActivity"_s)->isChecked(); }));
}

TEST(SettingsPage, PreviewDisablesWhatReachesTheSystemOrTheHistory)
{
    SettingsFixture t;
    t.start(R"({"onboardingCompleted":true})", false, {u"--preview"_s});
    ASSERT_TRUE(t.h.model->preview());
    FocusPane &focus = t.pane<FocusPane>();
    EXPECT_FALSE(child<QPushButton>(focus, u"enableNotifications"_s)->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(focus, u"completionSound"_s)->isEnabled());
    click(child<QAbstractButton>(focus, u"completionSound"_s));
    // In preview a change still reaches the model's preferences. The write counter checked further
    // down must stay at 0, which covers this switch and the idle step together.
    EXPECT_TRUE(t.preferences().soundEnabled);

    TrackingPane &tracking = t.show<TrackingPane>(SettingsPane::tracking);
    EXPECT_FALSE(child<QAbstractButton>(tracking, u"trackActivity"_s)->isEnabled());
    EXPECT_FALSE(child<QAbstractButton>(tracking, u"launchAtLogin"_s)->isEnabled());
    // Runs over the supported list, so a browser added there is covered too, provided its switch
    // is named by its title.
    for (SupportedBrowser browser : allSupportedBrowsers())
        EXPECT_FALSE(child<QAbstractButton>(tracking,
                                            u"browser"_s + QString::fromUtf8(title(browser).data(),
                                                                             title(browser).size()))
                         ->isEnabled());
    // The idle limit still changes, in memory.
    click(stepper(tracking, u"idleMinutes"_s).increment);
    // One step up from the default of 5 minutes.
    EXPECT_EQ(t.preferences().idleMinutes, 6);
    EXPECT_EQ(t.h.defaults.writes, 0);

    DataPane &data = t.show<DataPane>(SettingsPane::data);
    EXPECT_FALSE(child<QWidget>(data, u"accountSection"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(data, u"deleteHistory"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(data, u"exportCSV"_s)->isEnabled());
}

TEST(DataPane, StorageFailureDisablesExportAndDelete)
{
    {
        SettingsFixture t;
        // Set before the start so that opening the history fails. The account section does not
        // depend on the store and must stay enabled.
        t.h.historyStores.failure = "not a store";
        t.start();
        ASSERT_TRUE(t.h.model->collectionFailed());
        DataPane &data = t.show<DataPane>(SettingsPane::data);
        EXPECT_FALSE(child<QPushButton>(data, u"exportCSV"_s)->isEnabled());
        EXPECT_FALSE(child<QPushButton>(data, u"deleteHistory"_s)->isEnabled());
        EXPECT_TRUE(child<QWidget>(data, u"accountSection"_s)->isEnabled());

        // The alert dismissed, then a retry that works: both come back.
        t.h.model->setErrorMessage(std::nullopt);
        // The cause is removed before the retry; otherwise the retry would meet the same failure
        // and the controls would stay disabled.
        t.h.historyStores.failure.reset();
        t.h.model->retryStorage();
        ASSERT_FALSE(t.h.model->collectionFailed());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return child<QPushButton>(data, u"exportCSV"_s)->isEnabled(); }));
        EXPECT_TRUE(child<QPushButton>(data, u"deleteHistory"_s)->isEnabled());
    }
    {
        // A failure while the pane is on screen disables both at once.
        SettingsFixture t;
        t.start();
        DataPane &data = t.show<DataPane>(SettingsPane::data);
        EXPECT_TRUE(child<QPushButton>(data, u"exportCSV"_s)->isEnabled());
        EXPECT_TRUE(child<QPushButton>(data, u"deleteHistory"_s)->isEnabled());
        // Hands the failure to the model directly, as if a write of the history had thrown. The
        // controls are checked without running the event loop, so the pane must react within this
        // call.
        t.h.model->handleStorageFailure(std::runtime_error("disk gone"),
                                        AppModel::StorageTask::writeHistory);
        EXPECT_FALSE(child<QPushButton>(data, u"exportCSV"_s)->isEnabled());
        EXPECT_FALSE(child<QPushButton>(data, u"deleteHistory"_s)->isEnabled());
    }
}

TEST(DataPane, TheDeleteRangeLivesAsLongAsThePage)
{
    SettingsFixture t;
    t.start();
    DataPane *data = &t.show<DataPane>(SettingsPane::data);
    EXPECT_TRUE(child<QWidget>(*data, u"deleteControls"_s)->isHidden());
    click(child<QToolButton>(*data, u"deleteDisclosure"_s));
    EXPECT_FALSE(child<QWidget>(*data, u"deleteControls"_s)->isHidden());
    // The harness's day, not the computer's: both pickers start on it, so the test gives the same
    // result whenever it runs.
    const QDate today(2026, 3, 2);
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteFrom"_s)->date(), today);
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteThrough"_s)->date(), today);
    // Through goes first, while From is still 2 March. Moving From to 3 March afterwards leaves
    // Through on 5 March, since that is not before it.
    child<QDateEdit>(*data, u"deleteThrough"_s)->setDate(QDate(2026, 3, 5));
    child<QDateEdit>(*data, u"deleteFrom"_s)->setDate(QDate(2026, 3, 3));

    (void)t.show<FocusPane>(SettingsPane::focus);
    // The pointer has to be fetched again, because returning to Data gives a pane with its
    // disclosure closed, and the earlier one may be gone.
    data = &t.show<DataPane>(SettingsPane::data);
    // The disclosure is the pane's own and starts closed; the range is the page's.
    EXPECT_TRUE(child<QWidget>(*data, u"deleteControls"_s)->isHidden());
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteFrom"_s)->date(), QDate(2026, 3, 3));
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteThrough"_s)->date(), QDate(2026, 3, 5));
    // Through offers no day before From.
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteThrough"_s)->minimumDate(), QDate(2026, 3, 3));

    // Leaving settings altogether ends the page and the range with it, unlike the switch between
    // panes above. The new page starts from today again, with the choice of all history off.
    t.h.model->setDestination(Destination::reports);
    QCoreApplication::processEvents();
    t.open(SettingsPane::data);
    data = &t.pane<DataPane>();
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteFrom"_s)->date(), today);
    EXPECT_EQ(child<QDateEdit>(*data, u"deleteThrough"_s)->date(), today);
    EXPECT_FALSE(t.view().deleteChoice().all);
}

// A model whose store holds an hour of activity at 10:00 UTC on each day from 1 to 6 March.
struct DeletionFixture : SettingsFixture
{
    // The harness starts at 09:00 UTC on 2 March; taking away nine hours and a day gives midnight
    // UTC on 1 March, from which the days below are counted.
    static constexpr Date kFirstMarch = test::AppModelHarness::kStart - 9 * 3600 - 86400;

    void startWithHistory()
    {
        std::vector<ActivityInterval> stored;
        for (int day = 1; day <= 6; ++day) {
            // 36000 s is ten hours, so day 3 starts 2 * 86400 + 36000 = 208800 s after that
            // midnight, at 10:00 on 3 March.
            const Date start = kFirstMarch + (day - 1) * 86400.0 + 36000;
            stored.push_back(ActivityInterval{Uuid::random(),
                                              ActivityIdentity{"org.example.App", "App", {}},
                                              TimeSpan(start, start + 3600)});
        }
        const auto file = folder.path() / "history.store";
        {
            HistoryStore store = platform::openHistoryFile(file);
            store.checkpoint(stored, {}, TimerSnapshot{}, {});
        }
        h.historyStores.file = file;
        start();
    }
    // The March days that still hold their hour.
    [[nodiscard]] std::vector<int> daysKept() const
    {
        std::vector<int> kept;
        for (int day = 1; day <= 6; ++day) {
            const Date start = kFirstMarch + (day - 1) * 86400.0;
            // Asks the running model instead of reading the file. Any activity left in the day
            // counts, so a day goes from the list only when its whole hour has been erased.
            if (h.model->deviceMetrics(DateInterval(start, start + 86400)).activeSeconds() > 0)
                kept.push_back(day);
        }
        return kept;
    }
    // Opens the confirmation and answers it with the button `name`.
    void answer(DataPane &data, const QString &name)
    {
        click(child<QPushButton>(data, u"deleteHistory"_s));
        // The box is looked up under the view, not under the pane whose button opens it. The
        // view's confirmDelete flag must be true while the box is open and false once it has
        // closed, whichever button was used.
        QMessageBox *box = child<QMessageBox>(view(), u"deleteConfirmation"_s);
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }));
        EXPECT_TRUE(view().confirmDelete());
        child<QAbstractButton>(*box, name)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }));
        EXPECT_FALSE(view().confirmDelete());
    }

    test::TemporaryFolder folder;
};

TEST(DataPane, ConfirmedDeletionErasesTheChosenDays)
{
    const struct
    {
        const char *name;
        // An empty date leaves that picker at its default, 2 March. In the first row this erases
        // the hour at 10:00 on 2 March although it lies after the harness's start at 09:00, so the
        // whole day has to be covered, not just the part up to now.
        std::optional<QDate> from, through;
        bool all;
        QString title;
        std::vector<int> kept;
    } cases[] = {
        {"defaults: today only", {}, {}, false, u"Delete selected history?"_s, {1, 3, 4, 5, 6}},
        {"3 through 5 March",
         QDate(2026, 3, 3),
         QDate(2026, 3, 5),
         false,
         u"Delete selected history?"_s,
         {1, 2, 6}},
        {"From moved past Through",
         QDate(2026, 3, 5),
         QDate(2026, 3, 3),
         false,
         u"Delete selected history?"_s,
         {1, 2, 3, 4, 6}},
        {"all history", {}, {}, true, u"Delete all history?"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DeletionFixture t;
        t.startWithHistory();
        // Checks the starting point, so that a day found gone below was erased by the deletion and
        // not lost while the file was written or opened.
        ASSERT_EQ(t.daysKept(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        DataPane &data = t.show<DataPane>(SettingsPane::data);
        click(child<QToolButton>(data, u"deleteDisclosure"_s));
        // Through first, then From, as a user who moves From later would.
        if (c.through)
            child<QDateEdit>(data, u"deleteThrough"_s)->setDate(*c.through);
        // With Through on 3 March, moving From to 5 March erases 5 March alone. The order matters:
        // Through's minimum follows From, so with From moved first, 3 March would no longer be on
        // offer.
        if (c.from)
            child<QDateEdit>(data, u"deleteFrom"_s)->setDate(*c.from);
        if (c.all) {
            click(child<QAbstractButton>(data, u"allHistory"_s));
            // isVisibleTo asks whether the picker would show if the pane did, so the result does
            // not depend on the window itself.
            EXPECT_FALSE(child<QDateEdit>(data, u"deleteFrom"_s)->isVisibleTo(&data));
            EXPECT_FALSE(child<QDateEdit>(data, u"deleteThrough"_s)->isVisibleTo(&data));
        }
        click(child<QPushButton>(data, u"deleteHistory"_s));
        EXPECT_EQ(child<QMessageBox>(t.view(), u"deleteConfirmation"_s)->text(), c.title);
        // Closes the box without choosing an answer. The helper then opens it again, so the
        // deletion also has to work after a dismissed confirmation.
        child<QMessageBox>(t.view(), u"deleteConfirmation"_s)->reject();
        t.answer(data, u"confirmDeleteHistory"_s);
        EXPECT_EQ(t.daysKept(), c.kept);
    }
}

TEST(DataPane, CancelChangesNothing)
{
    DeletionFixture t;
    t.startWithHistory();
    DataPane &data = t.show<DataPane>(SettingsPane::data);
    click(child<QToolButton>(data, u"deleteDisclosure"_s));
    child<QDateEdit>(data, u"deleteThrough"_s)->setDate(QDate(2026, 3, 4));
    child<QDateEdit>(data, u"deleteFrom"_s)->setDate(QDate(2026, 3, 3));
    // A copy of the page's range as it stands after both edits; cancelling must leave this range,
    // the pickers and the stored days alone.
    const SettingsView::DeleteChoice before = t.view().deleteChoice();
    t.answer(data, u"cancelDeleteHistory"_s);
    EXPECT_EQ(t.daysKept(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.view().deleteChoice().start, before.start);
    EXPECT_EQ(t.view().deleteChoice().end, before.end);
    EXPECT_EQ(child<QDateEdit>(data, u"deleteFrom"_s)->date(), QDate(2026, 3, 3));
    EXPECT_EQ(child<QDateEdit>(data, u"deleteThrough"_s)->date(), QDate(2026, 3, 4));
}

TEST(SettingsPage, EveryPaneDrawsInBothSchemes)
{
    SettingsFixture t;
    t.start(R"({"onboardingCompleted":true,"enabledBrowsers":["org.mozilla.firefox"]})");
    // A fixed size keeps the saved pictures the same size from run to run.
    t.page->resize(860, 1100);
    for (Appearance scheme : {Appearance::light, Appearance::dark}) {
        AppearanceResolver::current().setApplicationAppearance(scheme);
        for (SettingsPane pane : allSettingsPanes()) {
            t.h.model->setSettingsPane(pane);
            QCoreApplication::processEvents();
            // The Data pane comes back with its disclosure closed, since the loop reaches it from
            // another pane in both schemes; the click opens it so that the delete controls are
            // drawn too.
            if (auto *data = qobject_cast<DataPane *>(t.shownPane()))
                child<QToolButton>(*data, u"deleteDisclosure"_s)->click();
            // Only logs the text colours of the switch, the pane and the page; nothing is
            // compared.
            if (auto *tp = qobject_cast<TrackingPane *>(t.shownPane()))
                qDebug() << int(scheme)
                         << child<QAbstractButton>(*tp, u"launchAtLogin"_s)
                                ->palette()
                                .color(QPalette::WindowText)
                         << tp->palette().color(QPalette::WindowText)
                         << t.view().palette().color(QPalette::WindowText);
            // Spaces and ampersands are taken out of the title to make the name, so Apps & sites
            // gives settings-Appssites- followed by the scheme. The pictures are for looking at:
            // the test itself does not judge them.
            test::saveRender(*t.page,
                             u"settings-"_s + QString(title(pane)).remove(u' ').remove(u'&') +
                                 u"-"_s + QString::fromUtf8(rawValue(scheme)));
        }
    }
    // The resolver is shared through a static accessor, so a scheme left set here would carry over
    // into tests that run later in the same process.
    AppearanceResolver::current().setApplicationAppearance(Appearance::system);
}

} // namespace
} // namespace ombrel
