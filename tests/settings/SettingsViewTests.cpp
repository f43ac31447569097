#include "SettingsFixture.h"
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
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::click;
using test::SettingsFixture;

constexpr const char *kLoadRefusal = "Settings could not be read. Retry storage before changing "
                                     "settings; the existing file has been preserved.";

QStringList sectionHeaders(const SettingsForm &form)
{
    QStringList headers;
    for (FormSection *section : form.sections())
        headers << section->header()->text();
    return headers;
}

TEST(SettingsPage, PickerFollowsAndWritesTheModelsPane)
{
    SettingsFixture t;
    t.start();
    SegmentedChoice *picker = t.view().picker();
    ASSERT_EQ(picker->count(), 5);
    EXPECT_EQ(picker->button(3)->accessibleName(), u"Apps & sites"_s);
    EXPECT_EQ(picker->accessibleName(), u"Settings section"_s);
    EXPECT_EQ(picker->current(), 0);
    EXPECT_EQ(t.view().pane()->objectName(), u"focusPane"_s);

    click(picker->button(4));
    EXPECT_EQ(t.h.model->settingsPane(), SettingsPane::data);
    EXPECT_EQ(t.view().pane()->objectName(), u"dataPane"_s);

    // Another view opens a pane through the model; the picker follows.
    t.h.model->openSettings(SettingsPane::tracking);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->current(), 2);
    EXPECT_EQ(t.view().pane()->objectName(), u"trackingPane"_s);
    t.h.model->setSettingsPane(SettingsPane::apps);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.view().pane()->objectName(), u"appsPane"_s);
}

TEST(SettingsPage, ExistsOnlyWhileTheDashboardShowsSettings)
{
    SettingsFixture t;
    t.start();
    QPointer<SettingsView> first = t.page->view();
    ASSERT_TRUE(first);
    t.h.model->setDestination(Destination::today);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.page->view(), nullptr);
    EXPECT_TRUE(first.isNull());
    t.open();
    EXPECT_NE(t.page->view(), nullptr);
}

TEST(FocusPane, StepperShowsStoredMinutesAndWritesWholeMinutes)
{
    SettingsFixture t;
    t.start(
        R"({"onboardingCompleted":true,"timer":{"focus":90,"shortBreak":3600,"longBreak":60}})");
    FocusPane &pane = t.pane<FocusPane>();
    EXPECT_EQ(pane.focusStepper()->label()->text(), u"Focus: 1 min"_s);
    EXPECT_EQ(pane.shortBreakStepper()->label()->text(), u"Short break: 60 min"_s);
    EXPECT_EQ(pane.longBreakStepper()->label()->text(), u"Long break: 1 min"_s);

    click(pane.focusStepper()->increment());
    EXPECT_EQ(t.preferences().timer.focus, 120.0);
    EXPECT_EQ(pane.focusStepper()->label()->text(), u"Focus: 2 min"_s);

    // At the ends of their ranges the steps are not offered and nothing is written.
    const int writes = t.h.defaults.writes;
    EXPECT_FALSE(pane.shortBreakStepper()->increment()->isEnabled());
    EXPECT_FALSE(pane.longBreakStepper()->decrement()->isEnabled());
    pane.shortBreakStepper()->increment()->click();
    pane.longBreakStepper()->decrement()->click();
    EXPECT_EQ(t.preferences().timer.shortBreak, 3600.0);
    EXPECT_EQ(t.preferences().timer.longBreak, 60.0);
    EXPECT_EQ(t.h.defaults.writes, writes);

    click(pane.shortBreakStepper()->decrement());
    EXPECT_EQ(t.preferences().timer.shortBreak, 59 * 60.0);
    EXPECT_TRUE(pane.shortBreakStepper()->increment()->isEnabled());
}

TEST(FocusPane, ARefusedWriteShowsTheOldValueAndTheMessage)
{
    const struct
    {
        const char *name;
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
        t.h.model->setErrorMessage(std::nullopt);
        FocusPane &pane = t.pane<FocusPane>();
        QAbstractButton *sound = pane.completionSound();
        ASSERT_FALSE(sound->isChecked());
        click(sound);
        EXPECT_FALSE(sound->isChecked());
        EXPECT_FALSE(t.preferences().soundEnabled);
        ASSERT_TRUE(t.h.model->errorMessage().has_value());
        EXPECT_EQ(t.h.model->errorMessage()->toStdString(), c.expected);

        const QString before = pane.focusStepper()->label()->text();
        click(pane.focusStepper()->increment());
        EXPECT_EQ(pane.focusStepper()->label()->text(), before);
    }
}

TEST(FocusPane, ReviewRhythmAsksForTheSetup)
{
    SettingsFixture t;
    t.start();
    FocusPane &pane = t.pane<FocusPane>();
    EXPECT_FALSE(t.h.model->showOnboarding());
    click(pane.reviewRhythm());
    EXPECT_TRUE(t.h.model->showOnboarding());
    // The page stays as it was.
    EXPECT_EQ(t.view().pane(), &pane);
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
        EXPECT_EQ(pane.theme()->button(0)->text(), u"System"_s);
        EXPECT_EQ(pane.timerSize()->button(2)->text(), u"Medium"_s);
        EXPECT_EQ(pane.theme()->current(), 0);
        EXPECT_EQ(pane.timerSize()->current(), 0);
        ASSERT_NE(pane.showInTaskbar(), nullptr);
        EXPECT_TRUE(pane.showInTaskbar()->isChecked());

        const int updates = t.h.presentation.updates;
        click(pane.theme()->button(2));
        click(pane.timerSize()->button(1));
        click(pane.showInTaskbar());
        EXPECT_EQ(t.preferences().appearance, Appearance::dark);
        EXPECT_EQ(t.preferences().desktopWidget, DesktopWidgetSize::small);
        EXPECT_FALSE(t.preferences().showInDock);
        // Each took effect at once.
        EXPECT_EQ(t.h.presentation.updates, updates + 3);

        // A refused choice goes back to the stored one.
        t.h.defaults.writeFailure = "read-only";
        click(pane.theme()->button(1));
        EXPECT_EQ(t.preferences().appearance, Appearance::dark);
        EXPECT_EQ(pane.theme()->current(), 2);
    }
    {
        SettingsFixture t;
        t.start(R"({"onboardingCompleted":true})", true);
        AppearancePane &pane = t.show<AppearancePane>(SettingsPane::appearance);
        EXPECT_EQ(sectionHeaders(pane), (QStringList{u"Theme"_s, u"Desktop widget"_s}));
        EXPECT_EQ(pane.showInTaskbar(), nullptr);
    }
}

TEST(TrackingPane, BrowserSwitchesShowTheirStatusWithRetryWhileOn)
{
    SettingsFixture t;
    t.start(R"({"onboardingCompleted":true,"enabledBrowsers":["com.google.Chrome"]})");
    TrackingPane &pane = t.show<TrackingPane>(SettingsPane::tracking);
    const auto &firefox = pane.browser(SupportedBrowser::firefox);
    const auto &chromium = pane.browser(SupportedBrowser::chromium);
    const auto &chrome = pane.browser(SupportedBrowser::chrome);
    EXPECT_FALSE(firefox.toggle->isChecked());
    EXPECT_TRUE(firefox.statusRow->isHidden());
    EXPECT_TRUE(chromium.statusRow->isHidden());
    // Enabled before this start, not asked yet.
    EXPECT_TRUE(chrome.toggle->isChecked());
    EXPECT_FALSE(chrome.statusRow->isHidden());
    EXPECT_EQ(chrome.status->text(), u"Open the browser to grant access"_s);

    click(firefox.toggle);
    EXPECT_TRUE(t.preferences().enabledBrowsers.contains("org.mozilla.firefox"));
    EXPECT_FALSE(firefox.statusRow->isHidden());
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
    t.start(R"({"onboardingCompleted":true,"idleMinutes":30})");
    TrackingPane &pane = t.show<TrackingPane>(SettingsPane::tracking);
    EXPECT_EQ(pane.idleStepper()->label()->text(), u"Idle after 30 minutes"_s);
    EXPECT_FALSE(pane.idleStepper()->increment()->isEnabled());
    click(pane.idleStepper()->decrement());
    EXPECT_EQ(t.preferences().idleMinutes, 29);
    EXPECT_EQ(pane.idleStepper()->label()->text(), u"Idle after 29 minutes"_s);

    EXPECT_FALSE(pane.trackActivity()->isChecked());
    click(pane.trackActivity());
    EXPECT_TRUE(t.preferences().trackingEnabled);
    // Switched elsewhere (the toolbar): the pane follows the model.
    ASSERT_TRUE(t.h.model->updatePreferences([](Preferences &p) { p.trackingEnabled = false; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.trackActivity()->isChecked(); }));
}

TEST(SettingsPage, PreviewDisablesWhatReachesTheSystemOrTheHistory)
{
    SettingsFixture t;
    t.start(R"({"onboardingCompleted":true})", false, {u"--preview"_s});
    ASSERT_TRUE(t.h.model->preview());
    FocusPane &focus = t.pane<FocusPane>();
    EXPECT_FALSE(focus.enableNotifications()->isEnabled());
    EXPECT_TRUE(focus.completionSound()->isEnabled());
    click(focus.completionSound());
    EXPECT_TRUE(t.preferences().soundEnabled);

    TrackingPane &tracking = t.show<TrackingPane>(SettingsPane::tracking);
    EXPECT_FALSE(tracking.trackActivity()->isEnabled());
    EXPECT_FALSE(tracking.launchAtLogin()->isEnabled());
    for (SupportedBrowser browser : allSupportedBrowsers())
        EXPECT_FALSE(tracking.browser(browser).toggle->isEnabled());
    // The idle limit still changes, in memory.
    click(tracking.idleStepper()->increment());
    EXPECT_EQ(t.preferences().idleMinutes, 6);
    EXPECT_EQ(t.h.defaults.writes, 0);

    DataPane &data = t.show<DataPane>(SettingsPane::data);
    EXPECT_FALSE(data.account()->isEnabled());
    EXPECT_FALSE(data.deleteHistory()->isEnabled());
    EXPECT_TRUE(data.exportCSV()->isEnabled());
}

TEST(DataPane, StorageFailureDisablesExportAndDelete)
{
    {
        SettingsFixture t;
        t.h.historyStores.failure = "not a store";
        t.start();
        ASSERT_TRUE(t.h.model->collectionFailed());
        DataPane &data = t.show<DataPane>(SettingsPane::data);
        EXPECT_FALSE(data.exportCSV()->isEnabled());
        EXPECT_FALSE(data.deleteHistory()->isEnabled());
        EXPECT_TRUE(data.account()->isEnabled());

        // The alert dismissed, then a retry that works: both come back.
        t.h.model->setErrorMessage(std::nullopt);
        t.h.historyStores.failure.reset();
        t.h.model->retryStorage();
        ASSERT_FALSE(t.h.model->collectionFailed());
        ASSERT_TRUE(QTest::qWaitFor([&] { return data.exportCSV()->isEnabled(); }));
        EXPECT_TRUE(data.deleteHistory()->isEnabled());
    }
    {
        // A failure while the pane is on screen disables both at once.
        SettingsFixture t;
        t.start();
        DataPane &data = t.show<DataPane>(SettingsPane::data);
        EXPECT_TRUE(data.exportCSV()->isEnabled());
        EXPECT_TRUE(data.deleteHistory()->isEnabled());
        t.h.model->handleStorageFailure(std::runtime_error("disk gone"),
                                        AppModel::StorageTask::writeHistory);
        EXPECT_FALSE(data.exportCSV()->isEnabled());
        EXPECT_FALSE(data.deleteHistory()->isEnabled());
    }
}

TEST(DataPane, TheDeleteRangeLivesAsLongAsThePage)
{
    SettingsFixture t;
    t.start();
    DataPane *data = &t.show<DataPane>(SettingsPane::data);
    EXPECT_TRUE(data->deleteControls()->isHidden());
    click(data->disclosure());
    EXPECT_FALSE(data->deleteControls()->isHidden());
    const QDate today(2026, 3, 2);
    EXPECT_EQ(data->from()->date(), today);
    EXPECT_EQ(data->through()->date(), today);
    data->through()->setDate(QDate(2026, 3, 5));
    data->from()->setDate(QDate(2026, 3, 3));

    (void)t.show<FocusPane>(SettingsPane::focus);
    data = &t.show<DataPane>(SettingsPane::data);
    // The disclosure is the pane's own and starts closed; the range is the page's.
    EXPECT_TRUE(data->deleteControls()->isHidden());
    EXPECT_EQ(data->from()->date(), QDate(2026, 3, 3));
    EXPECT_EQ(data->through()->date(), QDate(2026, 3, 5));
    // Through offers no day before From.
    EXPECT_EQ(data->through()->minimumDate(), QDate(2026, 3, 3));

    t.h.model->setDestination(Destination::reports);
    QCoreApplication::processEvents();
    t.open(SettingsPane::data);
    data = &t.pane<DataPane>();
    EXPECT_EQ(data->from()->date(), today);
    EXPECT_EQ(data->through()->date(), today);
    EXPECT_FALSE(t.view().deleteChoice().all);
}

// A model whose store holds an hour of activity at 10:00 UTC on each day from 1 to 6 March.
struct DeletionFixture : SettingsFixture
{
    static constexpr Date kFirstMarch = test::AppModelHarness::kStart - 9 * 3600 - 86400;

    void startWithHistory()
    {
        std::vector<ActivityInterval> stored;
        for (int day = 1; day <= 6; ++day) {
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
            if (h.model->deviceMetrics(DateInterval(start, start + 86400)).activeSeconds() > 0)
                kept.push_back(day);
        }
        return kept;
    }
    // Opens the confirmation and answers it with the button `name`.
    void answer(DataPane &data, const QString &name)
    {
        click(data.deleteHistory());
        QMessageBox *box = view().confirmation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }));
        EXPECT_TRUE(view().confirmDelete());
        auto *button = box->findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr);
        button->click();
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
        ASSERT_EQ(t.daysKept(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        DataPane &data = t.show<DataPane>(SettingsPane::data);
        click(data.disclosure());
        // Through first, then From, as a user who moves From later would.
        if (c.through)
            data.through()->setDate(*c.through);
        if (c.from)
            data.from()->setDate(*c.from);
        if (c.all) {
            click(data.allHistory());
            EXPECT_FALSE(data.from()->isVisibleTo(&data));
            EXPECT_FALSE(data.through()->isVisibleTo(&data));
        }
        click(data.deleteHistory());
        EXPECT_EQ(t.view().confirmation()->text(), c.title);
        t.view().confirmation()->reject();
        t.answer(data, u"confirmDeleteHistory"_s);
        EXPECT_EQ(t.daysKept(), c.kept);
    }
}

TEST(DataPane, CancelChangesNothing)
{
    DeletionFixture t;
    t.startWithHistory();
    DataPane &data = t.show<DataPane>(SettingsPane::data);
    click(data.disclosure());
    data.through()->setDate(QDate(2026, 3, 4));
    data.from()->setDate(QDate(2026, 3, 3));
    const SettingsView::DeleteChoice before = t.view().deleteChoice();
    t.answer(data, u"cancelDeleteHistory"_s);
    EXPECT_EQ(t.daysKept(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.view().deleteChoice().start, before.start);
    EXPECT_EQ(t.view().deleteChoice().end, before.end);
    EXPECT_EQ(data.from()->date(), QDate(2026, 3, 3));
    EXPECT_EQ(data.through()->date(), QDate(2026, 3, 4));
}

TEST(SettingsPage, EveryPaneDrawsInBothSchemes)
{
    SettingsFixture t;
    t.start(R"({"onboardingCompleted":true,"enabledBrowsers":["org.mozilla.firefox"]})");
    t.page->resize(860, 1100);
    for (Appearance scheme : {Appearance::light, Appearance::dark}) {
        AppearanceResolver::current().setApplicationAppearance(scheme);
        for (SettingsPane pane : allSettingsPanes()) {
            t.h.model->setSettingsPane(pane);
            QCoreApplication::processEvents();
            if (auto *data = qobject_cast<DataPane *>(t.view().pane()))
                data->disclosure()->click();
            if (auto *tp = qobject_cast<TrackingPane *>(t.view().pane()))
                qDebug() << int(scheme)
                         << tp->launchAtLogin()->palette().color(QPalette::WindowText)
                         << tp->palette().color(QPalette::WindowText)
                         << t.view().palette().color(QPalette::WindowText);
            test::saveRender(*t.page,
                             u"settings-"_s + QString(title(pane)).remove(u' ').remove(u'&') +
                                 u"-"_s + QString::fromUtf8(rawValue(scheme)));
        }
    }
    AppearanceResolver::current().setApplicationAppearance(Appearance::system);
}

} // namespace
} // namespace ombrel
