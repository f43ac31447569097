/*
 * Checks the signals by which an AppModel tells its views what changed: one signal for each field,
 * and a general changed() that is gathered up and sent from the event loop. A table pairs each
 * field's signal with an action that should raise it, and each row runs on a model of its own.
 * Spies are attached before the model starts, because some fields change only through what the
 * start reads.
 */
#include "AppModelHarness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ombrel {
namespace {

using test::AppModelHarness;

// Each published field announces its own change, and one coalesced changed() follows from the
// event loop however many fields one operation touched.
TEST(AppModelSignals, EachFieldAnnouncesItsChange)
{
    // A row names a signal and the action that raises it. Rows that leave prepare empty are judged
    // on the action alone, the others on the start.
    struct Case
    {
        const char *name;
        void (AppModel::*signal)();
        std::function<void(AppModelHarness &, AppModel &)> change;
        // Set before the start, whose reading makes the change.
        std::function<void(AppModelHarness &)> prepare = {};
    };
    const Case cases[] = {
        {"preferences",
         &AppModel::preferencesChanged,
         [](auto &, AppModel &m) {
             (void)m.updatePreferences([](Preferences &p) { p.soundEnabled = true; });
         }},
        {"timer",
         &AppModel::timerChanged,
         [](auto &, AppModel &m) {
             m.startFocus();
         }},
        {"activity",
         &AppModel::activityChanged,
         [](AppModelHarness &h, AppModel &m) {
             (void)m.updatePreferences([](Preferences &p) { p.trackingEnabled = true; });
             h.windows.bringToFront(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"));
             // The default idle limit is 5 minutes, or 300 seconds, so after 400 some of the time
             // is old enough to be stored. A shorter advance could leave the activity unchanged.
             h.advance(400.0); // checkpoints store what is older than the idle limit
         }},
        {"sessions",
         &AppModel::sessionsChanged,
         [](auto &, AppModel &m) {
             m.startFocus();
             m.endSession();
         }},
        {"browserStatus",
         &AppModel::browserStatusChanged,
         [](AppModelHarness &h, AppModel &m) {
             (void)m.updatePreferences([](Preferences &p) {
                 p.trackingEnabled = true;
                 p.enabledBrowsers.insert("org.mozilla.firefox");
             });
             h.windows.bringToFront(QStringLiteral("firefox-esr"), QStringLiteral("Firefox"));
             // The tick makes the model ask the browser in front. Without a pending question there
             // would be nothing for the next line to answer.
             m.tick();
             h.browsers.answer({"example.org", QStringLiteral("Connected"), false});
             QCoreApplication::processEvents();
         }},
        {"trackingStatus",
         &AppModel::trackingStatusChanged,
         [](auto &, AppModel &m) {
             (void)m.updatePreferences([](Preferences &p) { p.trackingEnabled = true; });
         }},
        {"now",
         &AppModel::nowChanged,
         [](AppModelHarness &h, auto &) {
             h.advance(1.0);
         }},
        {"errorMessage",
         &AppModel::errorMessageChanged,
         [](auto &, AppModel &m) {
             m.setErrorMessage(QStringLiteral("x"));
         }},
        {"showOnboarding",
         &AppModel::showOnboardingChanged,
         [](auto &, AppModel &m) {
             // Flips the current value, so the row holds whichever way the start left it; setting
             // a fixed value might change nothing.
             m.setShowOnboarding(!m.showOnboarding());
         }},
        {"task",
         &AppModel::taskChanged,
         [](auto &, AppModel &m) {
             m.setTask(QStringLiteral("t"));
         }},
        {"breath",
         &AppModel::breathChanged,
         [](auto &, AppModel &m) {
             (void)m.updatePreferences([](Preferences &p) { p.guidedStart = true; });
             // With guidedStart on, this opens a breath. Without it the timer would start at once
             // and the breath would stay unset.
             m.startFocus();
         }},
        {"destination",
         &AppModel::destinationChanged,
         [](auto &, AppModel &m) {
             m.setDestination(Destination::reports);
         }},
        {"settingsPane",
         &AppModel::settingsPaneChanged,
         [](auto &, AppModel &m) {
             m.setSettingsPane(SettingsPane::data);
         }},
        {"reportDate",
         &AppModel::reportDateChanged,
         [](auto &, AppModel &m) {
             m.setReportDate(m.reportDate());
         }}, // also the same value
        {"reportPeriod",
         &AppModel::reportPeriodChanged,
         [](auto &, AppModel &m) {
             // Assigning the present period still announces, as with the date above, whereas an
             // unchanged task stays silent.
             m.setReportPeriod(m.reportPeriod());
         }},
        {"analytics",
         &AppModel::analyticsChanged,
         [](auto &, AppModel &m) {
             m.refreshAnalytics();
         }},
        {"notificationStatus",
         &AppModel::notificationStatusChanged,
         [](auto &, auto &) {},
         [](AppModelHarness &h) {
             // Differs from the state the model assumes when it is built, so reading it during the
             // start is what raises the signal.
             h.notifier.current = platform::Notifier::Authorization::authorized;
         }},
        {"loginEnabled",
         &AppModel::loginEnabledChanged,
         [](auto &, auto &) {},
         [](AppModelHarness &h) {
             h.loginItem.current = platform::LoginItem::Status::enabled;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppModelHarness h;
        // Built by hand instead of through h.start(), which would start the model before the spies
        // could be attached.
        h.model = std::make_unique<AppModel>(h.ports(), false, QStringList());
        AppModel &model = *h.model;
        QSignalSpy field(&model, c.signal);
        QSignalSpy changed(&model, &AppModel::changed);
        if (c.prepare)
            c.prepare(h);
        model.start();
        QCoreApplication::processEvents();
        // Signals from the start would let a row pass without its action doing anything, so they
        // are cleared. Prepared rows keep them, since there the start is the action under test.
        if (!c.prepare) {
            field.clear();
            changed.clear();
        }
        // Some actions set several fields or let time pass, so the field's signal is required at
        // least once and not exactly once.
        c.change(h, model);
        EXPECT_GE(field.count(), 1);
        // The general signal is delivered from the event loop, so it cannot be counted on until
        // the loop has run.
        QCoreApplication::processEvents();
        EXPECT_GE(changed.count(), 1);
    }
}

// Four operations touch the task, the destination, the pane and the timer in one turn; a view that
// listens to changed() redraws once for all of them.
TEST(AppModelSignals, OneChangedPerEventLoopTurn)
{
    AppModelHarness h;
    AppModel &model = h.start();
    QSignalSpy changed(&model, &AppModel::changed);
    model.setTask(QStringLiteral("write"));
    model.setDestination(Destination::settings);
    model.setSettingsPane(SettingsPane::apps);
    model.startFocus();
    EXPECT_EQ(changed.count(), 0) << "announced from the event loop, not inside the operation";
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);

    // An assignment of the value a field holds is no change.
    QSignalSpy task(&model, &AppModel::taskChanged);
    model.setTask(QStringLiteral("write"));
    EXPECT_EQ(task.count(), 0);
}

} // namespace
} // namespace ombrel
