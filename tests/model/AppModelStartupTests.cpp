/*
 * Starts an AppModel over fake ports, with history files in temporary folders, and checks the
 * state that start-up leaves behind. A table of StartupCase rows goes through one parameterised
 * test, where each row plants its faults before the start and states the diagnostics, banner and
 * onboarding it expects. The separate tests look closer at single rules: an unreadable checkpoint
 * or settings file, the idle limit, preview without files, the failure log and missing ports. Time
 * moves only when the harness advances it, so start-up and heartbeats can be checked to the
 * second.
 */
#include "AppModelHarness.h"
#include "ScopedEnvironment.h"
#include "StartTracking.h"
#include "StoreFile.h"
#include "TemporaryFolder.h"

#include "platform/linux/DefaultsStoreFiles.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ombrel {
namespace {

using test::AppModelHarness;

// The space at the end belongs to the expected text, because the tests append the failure's
// description directly to this prefix.
const QString kFailurePrefix =
    QStringLiteral("Local history is unavailable. Tracking has stopped to protect your data. ");
// Settings that do not read say so, and where they are, instead of blaming the history.
const QString kSettingsPrefix =
    QStringLiteral("Your settings could not be read. Tracking has stopped to protect your data; "
                   "the settings file was left as it is. ");
// Follows the description in the banner, hence the space at the front. The key is spelled out
// here, while the failure log test builds the same path from Preferences::kKey, so a changed key
// means changing this text by hand.
const QString kSettingsWhere =
    QStringLiteral(" Settings file: /config/org.ombrel.Ombrel/Ombrel.preferences.v1.json");

// Gets the expected description by running the real loader on a throwaway store, so a table row
// follows the decoder's wording instead of copying it. Bytes that do decode give an empty text.
std::string decodingErrorOf(const std::string &bytes)
{
    test::FakeDefaultsStore store;
    store.put(test::FakeDefaultsStore::kDomain, std::string(Preferences::kKey), bytes);
    try {
        (void)Preferences::load(store);
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

// A store file whose checkpoint holds a paused focus session.
void writeCheckpointWithSession(const std::filesystem::path &file, Date at)
{
    HistoryStore store = platform::openHistoryFile(file);
    PomodoroEngine engine;
    // Both time arguments move by the same 60 seconds, the second one from 500 to 560, so the
    // snapshot is of a session one minute in.
    engine.start(SessionKind::focus, TimerConfiguration{}, at - 60, 500.0);
    store.checkpoint({}, {}, engine.snapshot(at, 560.0), {});
}

// The defaults describe a first launch on a readable store, so a row names only what differs from
// that. Rows use designated initializers, which must keep the order of declaration: a new field
// has to appear at the same place in both.
struct StartupCase
{
    // Becomes part of the gtest name, so it must be unique and hold only letters and digits.
    const char *name;
    std::optional<std::string> storedPreferences{}; // bytes under the current key
    // Handed to the fake store factory as the reason why opening fails; unset lets the file open.
    std::optional<std::string> storeFailure{};
    bool unreadableCheckpoint = false;
    bool development = false;
    QStringList arguments{};

    // What start-up must leave behind
    bool preview = false;
    bool preferencesLoaded = true;
    // Counts the attempt to open, while hasStore is its result: when the store does not open, this
    // stays true and hasStore is false.
    bool storeOpened = true;
    bool hasStore = true;
    bool timerRebuilt = true;
    bool observers = true;
    bool onboarding = true;
    bool failed = false;
    // May stay unset although failed is true. The message then goes unchecked, as in
    // CheckpointUnreadable, whose wording has its own test below.
    std::optional<std::string> failure{}; // the description after the banner's prefix
    bool settingsFailed = false;          // the alert names the settings, not the history
};

// Only carries the parameter. The rows run under the suite name Cases/AppModelStartup, so they do
// not collide with the plain tests below, which share the name but not this class.
class AppModelStartup : public ::testing::TestWithParam<StartupCase>
{
};

TEST_P(AppModelStartup, FollowsTheStartupOrder)
{
    const StartupCase &c = GetParam();
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    AppModelHarness h;
    h.historyStores.file = file;
    h.historyStores.failure = c.storeFailure;
    // Written for every row, even those that must not read it: a timer that is still ready
    // afterwards shows that the saved session was not taken over.
    writeCheckpointWithSession(file, AppModelHarness::kStart - 3600);
    // The payload is JSON that breaks off after its first key. The file still opens and only
    // decoding the timer's state fails. The row must already exist for UPDATE to change it, so
    // this comes after the checkpoint is written.
    if (c.unreadableCheckpoint)
        test::execOnFile(file,
                         "UPDATE checkpoint_state SET payload = CAST('{\"session\":' AS BLOB) "
                         "WHERE key = 'timer';");
    if (c.storedPreferences)
        h.setPreferences(*c.storedPreferences);
    // Turns a read of the settings into a failure, so the preview rows can expect loaded
    // preferences and no error only if the stored settings are left alone.
    if (c.preview)
        h.defaults.readFailure = "preview must not read the settings";

    AppModel &model = h.start(c.development, c.arguments);

    EXPECT_EQ(model.preview(), c.preview);
    EXPECT_EQ(model.development(), c.development);
    EXPECT_EQ(model.diagnostics().preferencesLoaded(), c.preferencesLoaded);
    EXPECT_EQ(h.historyStores.opened.size(), c.storeOpened ? 1u : 0u);
    // The expectation on the size does not end the test, so this condition keeps front() away from
    // a list that a row expects to be empty.
    if (c.storeOpened) {
        EXPECT_EQ(h.historyStores.opened.front(), c.preview);
    }
    EXPECT_EQ(model.diagnostics().hasStore(), c.hasStore);
    EXPECT_EQ(model.diagnostics().needsRecovery(), !c.timerRebuilt);
    // Only the file's checkpoint holds a session; preview recovers from its empty memory store.
    const bool restoredSession = c.timerRebuilt && !c.preview;
    EXPECT_EQ(model.timer().phase(), restoredSession ? TimerPhase::paused : TimerPhase::ready);
    EXPECT_EQ(model.diagnostics().observersInstalled(), c.observers);
    EXPECT_EQ(model.showOnboarding(), c.onboarding);
    EXPECT_TRUE(model.diagnostics().heartbeatScheduled());
    // Exactly one job with a period of one second: a failed start still schedules the heartbeat,
    // and no start schedules it twice.
    EXPECT_EQ(h.scheduler.repeatingJobs(1.0), 1u);
    EXPECT_EQ(model.collectionFailed(), c.failed);
    // The banner is compared whole. For StoreDoesNotOpen it is the history prefix followed by "The
    // history store could not be opened."; for settings that do not decode, the file's path comes
    // after the description.
    if (c.failure) {
        EXPECT_EQ(model.errorMessage(),
                  c.settingsFailed
                      ? kSettingsPrefix + QString::fromStdString(*c.failure) + kSettingsWhere
                      : kFailurePrefix + QString::fromStdString(*c.failure));
    }
    if (c.failed) {
        EXPECT_EQ(model.trackingStatus(), QStringLiteral("Tracking stopped — storage error"));
    } else {
        EXPECT_EQ(model.errorMessage(), std::nullopt);
    }
    if (c.storedPreferences) {
        // Whatever happened, the stored bytes are as they were.
        EXPECT_EQ(h.defaults.get(test::FakeDefaultsStore::kDomain, std::string(Preferences::kKey)),
                  c.storedPreferences);
    }
    // Start-up saves no settings in any row, neither the defaults of a first launch nor after the
    // development reset.
    EXPECT_EQ(h.defaults.writes, 0);

    // The heartbeat runs in every case: the clock moves on.
    h.advance(1.0);
    EXPECT_EQ(model.now(), AppModelHarness::kStart + 1.0);
}

// Valid JSON with text where a number belongs, so it is the decoding of the field that fails and
// not the parsing.
const std::string kBadPreferences = R"({"idleMinutes":"five"})";
const std::string kDoneOnboarding = R"({"onboardingCompleted":true})";

// The failing rows show how far start-up gets. Settings that do not decode stop it before the
// store is tried, a store that does not open leaves the attempt but no store, and an unreadable
// checkpoint keeps the store but not the timer. None of the three installs observers or shows the
// onboarding. Preview does rebuild its timer, yet installs no observers either. Near misses such
// as "--preview=yes" and "-preview" change nothing, so that row keeps all the defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AppModelStartup,
    ::testing::Values(
        StartupCase{.name = "FirstLaunch"},
        StartupCase{
            .name = "OnboardingDone", .storedPreferences = kDoneOnboarding, .onboarding = false},
        StartupCase{.name = "PreferencesDoNotDecode",
                    .storedPreferences = kBadPreferences,
                    .preferencesLoaded = false,
                    .storeOpened = false,
                    .hasStore = false,
                    .timerRebuilt = false,
                    .observers = false,
                    .onboarding = false,
                    .failed = true,
                    .failure = decodingErrorOf(kBadPreferences),
                    .settingsFailed = true},
        StartupCase{.name = "StoreDoesNotOpen",
                    .storeFailure = "The history store could not be opened.",
                    .hasStore = false,
                    .timerRebuilt = false,
                    .observers = false,
                    .onboarding = false,
                    .failed = true,
                    .failure = "The history store could not be opened."},
        StartupCase{.name = "CheckpointUnreadable",
                    .unreadableCheckpoint = true,
                    .timerRebuilt = false,
                    .observers = false,
                    .onboarding = false,
                    .failed = true},
        StartupCase{.name = "PreviewArgument",
                    .arguments = {QStringLiteral("ombrel"), QStringLiteral("--preview")},
                    .preview = true,
                    .observers = false,
                    .onboarding = false},
        StartupCase{.name = "ArgumentMustMatchExactly",
                    .arguments = {QStringLiteral("--preview=yes"), QStringLiteral("-preview")}},
        StartupCase{.name = "DevelopmentIsPreview",
                    .development = true,
                    .preview = true,
                    .observers = false,
                    // The development reset opens the rhythm setup as on a first start.
                    .onboarding = true}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(AppModelStartup, UnreadableCheckpointNamesTheDecodingError)
{
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    writeCheckpointWithSession(file, AppModelHarness::kStart);
    test::execOnFile(
        file, "UPDATE checkpoint_state SET payload = CAST('{' AS BLOB) WHERE key = 'timer';");
    AppModelHarness h;
    h.historyStores.file = file;
    AppModel &model = h.start();
    // Ends the test here if there is no message, since the next lines dereference it.
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->startsWith(kFailurePrefix));
    // Anything after the prefix will do, which leaves the decoder's wording free to change.
    EXPECT_GT(model.errorMessage()->size(), kFailurePrefix.size());
    // The store stays open for the retry; nothing was rewritten.
    EXPECT_TRUE(model.diagnostics().hasStore());
    EXPECT_TRUE(model.diagnostics().needsRecovery());
}

// The stored text is an array that breaks off, so the model runs on default settings. Saving a
// change now would replace the user's file with those defaults plus the change, so the update must
// be refused.
TEST(AppModelStartup, RefusesSettingsWhilePreferencesAreUnread)
{
    AppModelHarness h;
    h.setPreferences("[1,2");
    AppModel &model = h.start();
    EXPECT_FALSE(model.updatePreferences([](Preferences &p) { p.soundEnabled = true; }));
    // The refusal puts its own message in place of the banner from the start.
    EXPECT_EQ(model.errorMessage(),
              QStringLiteral("Settings could not be read. Retry storage before changing "
                             "settings; the existing file has been preserved."));
    EXPECT_EQ(h.defaults.writes, 0);
    EXPECT_EQ(model.preferences().toJson(), Preferences::defaults().toJson());
}

// Start-up settles the previous run's open activity at the moment input stopped, but only once
// the user has been away for the whole idle limit.
TEST(AppModelStartup, IdleAtTheLimitDatesTheRecoveryBack)
{
    struct Case
    {
        double idle;
        Date expectedEnd;
    };
    const Date now = AppModelHarness::kStart;
    // Both cut points, 300 and 299 seconds back, lie before the stored end at 60 seconds back.
    // That the second case keeps its end therefore shows that the limit decides, not whether the
    // times overlap.
    const Case cases[] = {
        {300.0, now - 300.0}, // exactly the default 5 minutes: cut where input stopped
        {299.0, now - 60.0},  // one second less: kept as written
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idle);
        test::TemporaryFolder folder;
        const auto file = folder.path() / "history.store";
        {
            // The inner scope closes this store before the model opens the same file.
            HistoryStore store = platform::openHistoryFile(file);
            ActivityInterval open{Uuid::random(),
                                  ActivityIdentity{"org.gnome.Nautilus", "Files", std::nullopt},
                                  TimeSpan(now - 600.0, now - 60.0)};
            // The interval goes into the second list, for activity still open at the checkpoint;
            // the first list stays empty.
            store.checkpoint({}, {open}, TimerSnapshot{}, {});
        }
        AppModelHarness h;
        h.historyStores.file = file;
        // Has to be set before the start, because the recovery uses it there.
        h.idle.value = c.idle;
        AppModel &model = h.start();
        ASSERT_EQ(model.activity().size(), 1u);
        EXPECT_EQ(model.activity().front().span.start, now - 600.0);
        EXPECT_EQ(model.activity().front().span.end, c.expectedEnd);
    }
}

// Preview keeps everything in memory: with the real file adapters in a fresh home, nothing is
// created there however long it runs.
TEST(AppModelStartup, PreviewTouchesNoFile)
{
    test::TemporaryFolder home;
    const auto config = home.path() / "config";
    const auto data = home.path() / "data";
    // The variables that locate a user's files all point into this home, so a file created through
    // any of them shows up in the final check.
    test::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.string());
    test::ScopedEnvironment dataHome("XDG_DATA_HOME", data.string());
    test::ScopedEnvironment homeFolder("HOME", home.path().string());

    platform::DefaultsStoreFiles defaults(config);
    platform::HistoryStoreFactoryFiles stores;
    AppModelHarness h;
    // Only the two storage ports are swapped. The clock and the scheduler stay the harness's, so
    // h.advance still drives this model although the harness did not build it.
    AppModelPorts ports = h.ports();
    ports.defaults = &defaults;
    ports.historyStores = &stores;
    // Declared after the adapters and the harness its ports point to, so it is destroyed before
    // them.
    AppModel model(ports, false, {QStringLiteral("--preview")});
    model.start();
    model.startSession(SessionKind::focus);
    h.advance(40.0);
    model.pause();
    model.checkpoint(true);

    EXPECT_TRUE(model.preview());
    EXPECT_TRUE(model.diagnostics().hasStore());
    // The config and data folders were never created either, so even an empty directory left by an
    // adapter fails this.
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

// A terminal that started the program learns of each settings or history failure in one line
// (what failed, which file, why); normal use writes nothing there.
TEST(AppModelStartup, EachStorageFailureWritesOneLineToTheFailureLog)
{
    const std::string settingsFile =
        "/config/org.ombrel.Ombrel/" + std::string(Preferences::kKey) + ".json";
    test::TemporaryFolder folder;
    const auto file = folder.path() / "history.store";
    {
        SCOPED_TRACE("normal use");
        AppModelHarness h;
        h.historyStores.file = file;
        AppModel &model = startTracking(h);
        h.advance(40.0);
        ASSERT_TRUE(model.updatePreferences([](Preferences &p) { p.soundEnabled = true; }));
        model.checkpoint(true);
        EXPECT_TRUE(h.failures.lines.empty());
    }
    // Each fail function plants one fault and runs the operation that meets it; line is the entire
    // log expected afterwards.
    struct Case
    {
        const char *name;
        std::function<void(AppModelHarness &)> fail;
        std::string line;
    };
    const Case cases[] = {
        {"settings unreadable at the start",
         [](AppModelHarness &h) {
             h.defaults.readFailure = "Input/output error";
             (void)h.start();
         },
         "ombrel: the settings could not be read: " + settingsFile + ": Input/output error"},
        {"settings not saved",
         [](AppModelHarness &h) {
             // The fault is planted after the start, so start-up stays quiet and only the save can
             // fail.
             AppModel &model = h.start();
             h.defaults.writeFailure = "No space left on device";
             EXPECT_FALSE(model.updatePreferences([](Preferences &p) { p.idleMinutes = 10; }));
         },
         "ombrel: the settings could not be saved: " + settingsFile + ": No space left on device"},
        {"history not opened",
         [](AppModelHarness &h) {
             h.historyStores.failure = "database is locked";
             (void)h.start();
         },
         "ombrel: the history could not be opened: " + file.string() + ": database is locked"},
        {"a description that would break the line",
         [](AppModelHarness &h) {
             // The newline and the escape character each turn into one space, hence the two spaces
             // before "[2J" in the expected line. The printable rest stays.
             h.historyStores.failure = "locked\n\x1b[2Jagain";
             (void)h.start();
         },
         "ombrel: the history could not be opened: " + file.string() + ": locked  [2Jagain"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        h.historyStores.file = file;
        c.fail(h);
        // Compares the whole log, so a second line for the same failure is caught as well as a
        // missing one.
        EXPECT_EQ(h.failures.lines, std::vector<std::string>{c.line});
    }
    {
        SCOPED_TRACE("a checkpoint not written, then heartbeats in the failure state");
        AppModelHarness h;
        h.historyStores.file = file;
        AppModel &model = startTracking(h);
        h.advance(5.0);
        test::refuseWrites(file);
        // Beats until a checkpoint meets the triggers, without relying on the exact checkpoint
        // interval. The limit of 15 keeps the test from hanging if the failure is never noticed.
        for (int second = 0; second < 15 && !model.collectionFailed(); ++second)
            h.advance(1.0);
        ASSERT_TRUE(model.collectionFailed());
        // Another minute of heartbeats in the failure state must not add a line.
        h.advance(60.0);
        ASSERT_EQ(h.failures.lines.size(), 1u);
        const std::string &line = h.failures.lines.front();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the line begins with this text.
        EXPECT_EQ(
            line.rfind("ombrel: the history could not be written: " + file.string() + ": ", 0), 0u)
            << line;
        // The reason is the text raised by the triggers of refuseWrites, passed on from the
        // database to the log.
        EXPECT_NE(line.find("disk is full"), std::string::npos) << line;
        test::allowWrites(file);
    }
}

// A model without one of its ports is refused at once, naming the port, instead of crashing the
// first time an operation reaches it (the export's folder picker was once left out).
TEST(AppModelStartup, RefusesPortsWithOneMissing)
{
    AppModelHarness h;
    // Takes a pointer to a member and clears that port in a copy. The parameter is auto because
    // each port has its own type.
    const auto without = [&h](auto port) {
        AppModelPorts ports = h.ports();
        ports.*port = nullptr;
        return ports;
    };
    // Kept by hand: a new required port is covered only once it has a row here, under the name the
    // exception uses.
    const std::pair<const char *, AppModelPorts> cases[] = {
        {"clock", without(&AppModelPorts::clock)},
        {"uptime", without(&AppModelPorts::uptime)},
        {"idle", without(&AppModelPorts::idle)},
        {"windows", without(&AppModelPorts::windows)},
        {"sessionEvents", without(&AppModelPorts::sessionEvents)},
        {"notifier", without(&AppModelPorts::notifier)},
        {"loginItem", without(&AppModelPorts::loginItem)},
        {"defaults", without(&AppModelPorts::defaults)},
        {"historyStores", without(&AppModelPorts::historyStores)},
        {"browsers", without(&AppModelPorts::browsers)},
        {"calendar", without(&AppModelPorts::calendar)},
        {"folders", without(&AppModelPorts::folders)},
        {"scheduler", without(&AppModelPorts::scheduler)},
        {"failures", without(&AppModelPorts::failures)},
    };
    for (const auto &[name, ports] : cases) {
        SCOPED_TRACE(name);
        try {
            // Construction alone must throw; start() is not called.
            AppModel model(ports, false, {});
            ADD_FAILURE() << "accepted without its " << name << " port";
        } catch (const std::invalid_argument &error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("AppModel needs its ") + name + " port");
        }
    }
    // The presentation port may be null, so it is left out of the table and checked for the
    // opposite result.
    AppModelPorts withoutPresentation = h.ports();
    withoutPresentation.presentation = nullptr;
    EXPECT_NO_THROW(AppModel(withoutPresentation, false, {}));
}

} // namespace
} // namespace ombrel
