/*
 * Changes settings on an AppModel whose defaults store, history and windows are fakes or temporary
 * files, and checks what is refused, what is saved and what the model shows afterwards. A change
 * passes through a fixed course: it is refused if the settings were never read, then tracked time
 * is checkpointed under the old settings, then the new record is saved, and only after that is it
 * taken over in memory. Failures are switched on in the fakes to stop this course at a chosen
 * point. The remaining tests cover rules, browser switches and the setup of the rhythm.
 */
#include "AppModelHarness.h"
#include "TemporaryFolder.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace ombrel {
namespace {

using test::AppModelHarness;

constexpr Date kStart = AppModelHarness::kStart;

const QString kFiles = QStringLiteral("org.gnome.Nautilus");
const QString kUnreadable = QStringLiteral("Settings could not be read. Retry storage before "
                                           "changing settings; the existing file has been "
                                           "preserved.");

// Returns the raw stored text, or an empty string when there is none, so a comparison catches even
// a rewrite that would load to the same values.
std::string storedPreferences(const AppModelHarness &h)
{
    return h.defaults.get(test::FakeDefaultsStore::kDomain, std::string(Preferences::kKey))
        .value_or(std::string());
}

// Adds up the intervals of one application. The id must match exactly, case included, and one
// application's time may be spread over several intervals.
double secondsOf(const std::vector<ActivityInterval> &intervals, const std::string &bundleID)
{
    double total = 0;
    for (const ActivityInterval &i : intervals)
        if (i.identity->bundleID == bundleID)
            total += i.span.duration();
    return total;
}

ActivityInterval interval(const std::string &id, const std::string &name, Date start, double length)
{
    return ActivityInterval{
        Uuid::random(), {id, name, std::nullopt}, TimeSpan(start, start + length)};
}

TEST(AppModelSettings, RefusedUntilTheSettingsAreReadThenApplied)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"taskEnabled":true,"task":"Draft the plan"})");
    // Set before the start, so the model comes up on defaults while the stored record stays as it
    // was.
    h.defaults.readFailure = "Input/output error";
    AppModel &model = h.start();
    ASSERT_FALSE(model.diagnostics().preferencesLoaded());
    // Kept to show that a refusal comes before the checkpoint: after the 20 second jump, a
    // checkpoint made by the refused change would carry a later date.
    const Date checkpointBefore = model.diagnostics().lastCheckpoint();
    h.jump(20.0);

    EXPECT_FALSE(model.updatePreferences([](Preferences &p) { p.soundEnabled = true; }));
    EXPECT_EQ(model.errorMessage(), kUnreadable);
    EXPECT_FALSE(model.preferences().soundEnabled);
    EXPECT_EQ(h.defaults.writes, 0) << "the stored settings are never overwritten";
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), checkpointBefore);
    // The other ways to change settings meet the same refusal, so none of them can replace the
    // unread record with defaults.
    EXPECT_FALSE(model.addRule(
        TrackingRule::Kind::app, "org.gnome.Nautilus", ActivityCategory::work, false));
    EXPECT_FALSE(model.finishRhythmSetup(FocusRhythm{}));
    model.setBrowserEnabled(SupportedBrowser::firefox, true);
    EXPECT_TRUE(model.browserStatus().isEmpty()) << "a refused switch shows no new status";
    EXPECT_EQ(h.defaults.writes, 0);

    // Clearing the failure changes nothing by itself; the model reads the settings again when
    // retryStorage() is called.
    h.defaults.readFailure.reset();
    model.retryStorage();
    ASSERT_TRUE(model.diagnostics().preferencesLoaded());
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // The stored task comes back with the settings: a start must not store an empty one.
    EXPECT_EQ(model.task(), QStringLiteral("Draft the plan"));
    ASSERT_TRUE(model.updatePreferences([](Preferences &p) { p.soundEnabled = true; }));
    EXPECT_TRUE(model.preferences().soundEnabled);
    EXPECT_EQ(h.defaults.writes, 1);
    // Starting focus can save the task, so this is where an empty task left over from the failed
    // start would have overwritten the stored one.
    model.startFocus();
    EXPECT_EQ(Preferences::load(h.defaults).task, "Draft the plan");
}

// What the user typed is newer than the stored task, so the retry must not put "Old task" back
// over it. The next start then saves the typed one.
TEST(AppModelSettings, ATaskTypedWhileTheSettingsWereUnreadableIsKept)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"taskEnabled":true,"task":"Old task"})");
    h.defaults.readFailure = "Input/output error";
    AppModel &model = h.start();
    model.setTask(QStringLiteral("New task"));
    h.defaults.readFailure.reset();
    model.retryStorage();
    EXPECT_EQ(model.task(), QStringLiteral("New task"));
    model.startFocus();
    EXPECT_EQ(Preferences::load(h.defaults).task, "New task");
}

// The change excludes the application in front: what ran before it counts and is stored, what
// runs after it does not.
TEST(AppModelSettings, TimeBeforeAChangeCountsUnderTheOldSettings)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    h.historyStores.file = file;
    h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
    h.windows.front = platform::RunningApplication{kFiles, QStringLiteral("Files"), 7};
    AppModel &model = h.start();
    // Heartbeats record these 30 seconds. With the 10 that follow, 40 seconds belong to the time
    // before the rule.
    h.advance(30.0);
    h.jump(10.0); // seen by no heartbeat: only the change's own sample records it

    ASSERT_TRUE(
        model.addRule(TrackingRule::Kind::app, "org.gnome.Nautilus", ActivityCategory::work, true));
    EXPECT_DOUBLE_EQ(secondsOf(model.visibleActivity(), "org.gnome.Nautilus"), 40.0);
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 40.0);
    {
        // A second store on the same file shows what has really been written, where
        // visibleActivity() could also be answering from memory.
        HistoryStore reader = platform::openHistoryFile(file);
        EXPECT_DOUBLE_EQ(secondsOf(reader.intervals(std::nullopt, true), "org.gnome.Nautilus"),
                         40.0)
            << "stored before the new rule applies";
    }
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Excluded activity"))
        << "the first sample after the change is taken under the new rule";

    // The excluded application stays in front for 20 more seconds and its total remains 40, so the
    // rule affects later time without removing earlier time.
    h.advance(20.0);
    EXPECT_DOUBLE_EQ(secondsOf(model.visibleActivity(), "org.gnome.Nautilus"), 40.0);
}

TEST(AppModelSettings, AFailedSaveKeepsTheOldSettingsAfterTheCheckpoint)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
    h.windows.front = platform::RunningApplication{kFiles, QStringLiteral("Files"), 7};
    AppModel &model = h.start();
    h.advance(5.0);
    // Eight seconds have passed, the last 3 unseen by a heartbeat. A checkpoint at kStart + 8 can
    // therefore come only from the attempted change.
    h.jump(3.0);
    h.defaults.writeFailure = "No space left on device";

    EXPECT_FALSE(model.updatePreferences([](Preferences &p) { p.idleMinutes = 10; }));
    EXPECT_EQ(model.errorMessage(),
              QStringLiteral("Settings could not be saved. No space left on device"));
    // Five minutes is the default limit; the 10 that could not be saved must not remain in memory,
    // or the model and the stored record would disagree.
    EXPECT_EQ(model.preferences().idleMinutes, 5);
    EXPECT_EQ(model.diagnostics().lastCheckpoint(), kStart + 8.0)
        << "the checkpoint came before the save";
}

// A record that would not read back is never stored, nor taken over in memory.
TEST(AppModelSettings, ARecordThatWouldNotLoadAgainIsRefused)
{
    struct Case
    {
        const char *name;
        std::function<void(Preferences &)> change;
    };
    const Case cases[] = {
        {"idle limit out of range",
         [](Preferences &p) {
             p.idleMinutes = 0;
         }},
        {"focus not a number",
         [](Preferences &p) {
             p.timer.focus = std::numeric_limits<double>::quiet_NaN();
         }},
        {"selected profile missing",
         [](Preferences &p) {
             p.selectedProfileID = Uuid::random();
         }},
    };
    // Both modes are tried because the check must not depend on a real save taking place: a
    // preview has to refuse the same records.
    for (const bool preview : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (preview ? " in preview" : ""));
            AppModelHarness h;
            h.setPreferences(R"({"onboardingCompleted":true})");
            const std::string before = storedPreferences(h);
            AppModel &model = preview ? h.start(false, {QStringLiteral("--preview")}) : h.start();
            // A copy, not a reference, so the comparisons below are with the values from before
            // the attempt.
            const Preferences kept = model.preferences();
            EXPECT_FALSE(model.updatePreferences(c.change));
            ASSERT_TRUE(model.errorMessage());
            // Only the beginning is compared, because the reason after it depends on the field
            // that was rejected.
            EXPECT_TRUE(
                model.errorMessage()->startsWith(QStringLiteral("Settings could not be saved. ")));
            EXPECT_EQ(model.preferences().idleMinutes, kept.idleMinutes);
            EXPECT_EQ(model.preferences().selectedProfileID, kept.selectedProfileID);
            // NaN is unequal to everything, itself included, so this is tested with isnan() and
            // not by comparing with the kept value.
            EXPECT_FALSE(std::isnan(model.preferences().timer.focus));
            EXPECT_EQ(h.defaults.writes, 0);
            EXPECT_EQ(storedPreferences(h), before);
        }
    }
}

// Each change publishes new content to the desktop timer, but only a change to its look, size or
// presence also calls for an update of its shape.
TEST(AppModelSettings, TheDesktopTimerIsReshapedOnlyForItsOwnSettings)
{
    struct Case
    {
        const char *name;
        std::function<void(Preferences &)> change;
        bool reshapes;
    };
    const Case cases[] = {
        {"appearance", [](Preferences &p) { p.appearance = Appearance::dark; }, true},
        {"taskbar presence", [](Preferences &p) { p.showInDock = false; }, true},
        {"desktop timer size",
         [](Preferences &p) { p.desktopWidget = DesktopWidgetSize::medium; },
         true},
        {"idle limit", [](Preferences &p) { p.idleMinutes = 12; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.setPreferences(R"({"onboardingCompleted":true})");
        AppModel &model = h.start();
        QSignalSpy analytics(&model, &AppModel::analyticsChanged);
        // Starting the model may already have used the presentation, so the counts are compared
        // with their values just before the change.
        const int updates = h.presentation.updates;
        const int publishes = h.presentation.publishes;
        ASSERT_TRUE(model.updatePreferences(c.change));
        EXPECT_EQ(h.presentation.updates - updates, c.reshapes ? 1 : 0);
        EXPECT_GT(h.presentation.publishes, publishes);
        EXPECT_GE(analytics.count(), 1);
    }
}

// The rows combine applications from the history with those that have a rule, one for each id
// whatever its case. Domain rules give no row.
TEST(AppModelSettings, RuleRowsListEachApplicationOnceByName)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    {
        HistoryStore store = platform::openHistoryFile(file);
        // "org.example.Two" and "org.Example.two" are one application; the later interval supplies
        // both the spelling of the id and the name, "App 2".
        store.checkpoint({interval("org.example.Two", "Old name", kStart - 3000, 60),
                          interval("org.example.Ten", "App 10", kStart - 2900, 60),
                          interval("org.Example.two", "App 2", kStart - 2800, 60),
                          interval("org.example.beta", "beta", kStart - 2700, 60)},
                         {},
                         PomodoroEngine().snapshot(kStart, 0),
                         {});
    }
    AppModelHarness h;
    h.historyStores.file = file;
    h.setPreferences(R"({"onboardingCompleted":true})");
    AppModel &model = h.start();
    ASSERT_TRUE(
        model.addRule(TrackingRule::Kind::app, "org.example.two", ActivityCategory::work, false));
    // Nothing in the history names this application, so its row shows the id in place of a name,
    // in the lower case in which rules are stored.
    ASSERT_TRUE(
        model.addRule(TrackingRule::Kind::app, "Com.Never.Seen", ActivityCategory::work, false));
    ASSERT_TRUE(
        model.addRule(TrackingRule::Kind::domain, "example.org", ActivityCategory::work, false));

    // Numbers within names are compared by value: "App 2" comes before "App 10", where a plain
    // text comparison would put "App 10" first.
    const std::vector<ApplicationChoice> expected = {
        {"org.Example.two", "App 2"},
        {"org.example.Ten", "App 10"},
        {"org.example.beta", "beta"},
        {"com.never.seen", "com.never.seen"},
    };
    EXPECT_EQ(model.ruleRows(), expected);
}

// Rules match by kind and by value without regard to case. The old matches are removed and the new
// rule goes to the end of the list.
TEST(AppModelSettings, AddingARuleReplacesEveryRuleOfItsValue)
{
    AppModelHarness h;
    // Stored values are kept as written, also when they were never normalised.
    h.setPreferences(R"({"onboardingCompleted":true,"rules":[
        {"id":"A0000000-0000-0000-0000-000000000001","kind":"domain","value":"example.com","category":"Work","excluded":false},
        {"id":"A0000000-0000-0000-0000-000000000002","kind":"domain","value":"Example.COM","category":"Work","excluded":false},
        {"id":"A0000000-0000-0000-0000-000000000003","kind":"app","value":"example.com","category":"Work","excluded":false},
        {"id":"A0000000-0000-0000-0000-000000000004","kind":"domain","value":"other.org","category":"Work","excluded":false}]})");
    AppModel &model = h.start();
    ASSERT_EQ(model.preferences().rules.size(), 4u);

    // Both example.com domain rules go, the app rule and other.org stay, and one rule is added: 4
    // - 2 + 1 = 3.
    ASSERT_TRUE(
        model.addRule(TrackingRule::Kind::domain, "Example.COM", ActivityCategory::learning, true));
    const auto &rules = model.preferences().rules;
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].kind, TrackingRule::Kind::app) << "a rule of the other kind stays";
    EXPECT_EQ(rules[1].value, "other.org");
    EXPECT_EQ(rules[2].value, "example.com");
    EXPECT_EQ(rules[2].category, ActivityCategory::learning);
    EXPECT_TRUE(rules[2].excluded);

    // Copied before the next call, which replaces this rule and with it the list that the
    // reference above looks into.
    const Uuid first = rules[2].id;
    // Spaces, the line break and capitals are removed before the comparison, so this is the same
    // value again. The new rule gets its own id.
    ASSERT_TRUE(
        model.addRule(TrackingRule::Kind::domain, " EXAMPLE.com\n", ActivityCategory::work, false));
    ASSERT_EQ(model.preferences().rules.size(), 3u) << "editing again never piles rules up";
    EXPECT_NE(model.preferences().rules.back().id, first);
    EXPECT_EQ(Preferences::load(h.defaults).rules.size(), 3u);
}

TEST(AppModelSettings, BrowserSwitchesAndRetries)
{
    AppModelHarness h;
    h.setPreferences(R"({"onboardingCompleted":true,"trackingEnabled":true})");
    // The window system calls the application firefox-esr, while settings and status use
    // org.mozilla.firefox; the model has to connect the two for any question to be asked.
    h.windows.bringToFront(QStringLiteral("firefox-esr"), QStringLiteral("Firefox"));
    AppModel &model = h.start();
    const QString firefox = QStringLiteral("org.mozilla.firefox");

    model.setBrowserEnabled(SupportedBrowser::firefox, true);
    EXPECT_EQ(model.browserStatus().value(firefox),
              QStringLiteral("Waiting for browser to be foreground"));
    EXPECT_TRUE(model.preferences().enabledBrowsers.contains("org.mozilla.firefox"));
    ASSERT_EQ(h.browsers.questions.size(), 1u) << "asked at once";

    // Refused: no more questions, until the user retries.
    h.browsers.answer({std::nullopt, QStringLiteral("Permission denied — app time only"), true});
    QCoreApplication::processEvents();
    h.advance(5.0);
    EXPECT_TRUE(h.browsers.questions.empty());
    // Lifts the refusal and asks again at once, without waiting for a heartbeat, as the single new
    // question shows.
    model.retryBrowser(SupportedBrowser::firefox);
    EXPECT_EQ(model.browserStatus().value(firefox), QStringLiteral("Open Firefox to retry"));
    EXPECT_EQ(h.browsers.questions.size(), 1u);
    h.browsers.answer({std::nullopt, QStringLiteral("Connected"), false});
    QCoreApplication::processEvents();

    model.setBrowserEnabled(SupportedBrowser::firefox, false);
    EXPECT_EQ(model.browserStatus().value(firefox), QStringLiteral("Disabled — app time only"));
    EXPECT_FALSE(model.preferences().enabledBrowsers.contains("org.mozilla.firefox"));

    // The status must follow the save: had it been set first, the page would say the model was
    // waiting for a browser that is still switched off.
    h.defaults.writeFailure = "Read-only file system";
    model.setBrowserEnabled(SupportedBrowser::firefox, true);
    EXPECT_EQ(model.browserStatus().value(firefox), QStringLiteral("Disabled — app time only"));
    EXPECT_FALSE(model.preferences().enabledBrowsers.contains("org.mozilla.firefox"));
}

// Closing the setup with no rhythm is allowed, but what it has to save depends on whether
// onboarding was completed before.
TEST(AppModelSettings, FinishingTheRhythmSetup)
{
    {
        SCOPED_TRACE("closed again without a choice");
        AppModelHarness h;
        h.setPreferences(R"({"onboardingCompleted":true})");
        AppModel &model = h.start();
        model.setShowOnboarding(true);
        // Onboarding is already marked as completed here, so there is nothing to store and the
        // setup just closes.
        EXPECT_TRUE(model.finishRhythmSetup(std::nullopt));
        EXPECT_FALSE(model.showOnboarding());
        EXPECT_EQ(h.defaults.writes, 0);
    }
    {
        SCOPED_TRACE("a first choice without the task line");
        AppModelHarness h;
        // No preferences are stored, which is what makes the model open the setup by itself.
        AppModel &model = h.start();
        ASSERT_TRUE(model.showOnboarding());
        model.setTask(QStringLiteral("leftover"));
        FocusRhythm rhythm = model.preferences().rhythm();
        // The rhythm counts in minutes and the timer in seconds: 45 * 60 = 2700.
        rhythm.minutes = 45;
        EXPECT_TRUE(model.finishRhythmSetup(rhythm));
        EXPECT_FALSE(model.showOnboarding());
        EXPECT_TRUE(model.preferences().onboardingCompleted);
        EXPECT_EQ(model.preferences().timer.focus, 2700.0);
        // The chosen rhythm has no task line, so text typed earlier is dropped; kept, it could
        // attach to sessions with no field left to edit it in.
        EXPECT_EQ(model.task(), QString());
        EXPECT_TRUE(Preferences::load(h.defaults).onboardingCompleted);
    }
    {
        SCOPED_TRACE("a failed save keeps the setup open");
        AppModelHarness h;
        AppModel &model = h.start();
        h.defaults.writeFailure = "Permission denied";
        // Even without a rhythm, the first closing must store that onboarding is done. When that
        // save fails the setup stays open and the flag stays false in memory.
        EXPECT_FALSE(model.finishRhythmSetup(std::nullopt));
        EXPECT_TRUE(model.showOnboarding());
        EXPECT_FALSE(model.preferences().onboardingCompleted);
    }
}

// One call sets both the pane and the destination, so a caller cannot land on the settings page
// with another pane showing.
TEST(AppModelSettings, OpeningSettingsAtAPane)
{
    AppModelHarness h;
    AppModel &model = h.start();
    model.openSettings(SettingsPane::data);
    EXPECT_EQ(model.settingsPane(), SettingsPane::data);
    EXPECT_EQ(model.destination(), Destination::settings);
}

} // namespace
} // namespace ombrel
