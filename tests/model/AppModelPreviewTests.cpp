/*
 * Starts the app model with sample data and checks what that data must contain. Two tests count
 * what a start with --preview puts into the model; the third switches sample data on and off
 * through seedDevelopmentData. The model comes back from start as a reference, so its harness has
 * to stay in scope while the model is used. The expected totals rest on 60 days of 6 blocks, each
 * 1500 seconds long.
 */
#include "AppModelHarness.h"

#include "SupportedBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace ombrel {
namespace {

using test::AppModelHarness;

constexpr Date kStart = AppModelHarness::kStart; // a Monday, 09:00 UTC
constexpr Date kDay = 86400.0;

TEST(AppModelPreview, SixtyDaysOfSixBlocks)
{
    AppModelHarness h;
    AppModel &model = h.start(false, {QStringLiteral("--preview")});
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Preview — sample data, tracking disabled"));
    EXPECT_FALSE(model.showOnboarding());
    EXPECT_TRUE(model.preferences().onboardingCompleted);

    const auto &activity = model.activity();
    const auto &sessions = model.sessions();
    ASSERT_EQ(activity.size(), 360u);
    ASSERT_EQ(sessions.size(), 360u);
    // all_of is also true for an empty list, so the sizes have to be settled first.
    EXPECT_TRUE(std::all_of(sessions.begin(), sessions.end(), [](const FocusSession &s) {
        return s.completed && s.kind == SessionKind::focus && s.elapsed() == 1500.0;
    }));

    // Today's blocks, later ones included, cycle through the three identities.
    const Date nine = kStart; // today 09:00
    const char *const expectedNames[] = {
        "Builder", "Chromium", "Slack", "Builder", "Chromium", "Slack"};
    // Blocks start 2100 seconds apart and last 1500, which leaves a gap of 600. Block 5 starts
    // 10500 seconds after 09:00, at 11:55, although the model is started at 09:00.
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        const auto found =
            std::find_if(activity.begin(), activity.end(), [&](const ActivityInterval &i) {
                // Starts are whole seconds, which a double holds exactly, so comparing with ==
                // works here.
                return i.span.start == nine + b * 2100.0;
            });
        ASSERT_NE(found, activity.end());
        EXPECT_EQ(found->span.duration(), 1500.0);
        EXPECT_EQ(found->identity->appName, expectedNames[b]);
    }
    const auto browser =
        std::find_if(activity.begin(), activity.end(), [](const ActivityInterval &i) {
            return i.identity->domain.has_value();
        });
    ASSERT_NE(browser, activity.end());
    EXPECT_TRUE(supportedBrowserFromRaw(browser->identity->bundleID))
        << "a browser this desktop has";
    const Date earliest =
        std::min_element(activity.begin(), activity.end(), [](const auto &a, const auto &b) {
            return a.span.start < b.span.start;
        })->span.start;
    // Today counts as one of the 60 days, so the first block lies 59 days back and not 60.
    EXPECT_EQ(earliest, kStart - 59 * kDay);

    const auto &profiles = model.preferences().profiles;
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].name, "Deep work");
    EXPECT_EQ(profiles[1].name, "Learning");
    EXPECT_EQ(profiles[1].timer.focus, 2700.0);
    EXPECT_EQ(model.preferences().selectedProfileID, profiles[0].id);
    // Sessions without a profile are counted under "none", so that the three groups of 120 account
    // for all 360.
    std::map<std::string, int> byProfile;
    for (const FocusSession &s : sessions)
        ++byProfile[s.profile ? s.profile->name : "none"];
    EXPECT_EQ(byProfile,
              (std::map<std::string, int>{{"Deep work", 120}, {"Learning", 120}, {"none", 120}}));
}

TEST(AppModelPreview, ThreeCategoriesOfEqualTime)
{
    AppModelHarness h;
    AppModel &model = h.start(false, {QStringLiteral("--preview")});
    // The range opens a day before the first block and closes at 09:00 tomorrow, after today's
    // last block has ended at 12:20, so no block is cut off.
    const MetricsReport all = model.report(DateInterval(kStart - 60 * kDay, kStart + kDay));
    ASSERT_EQ(all.categories.size(), 3u);
    std::set<std::string> ids;
    for (const UsageRow &row : all.categories) {
        ids.insert(row.id);
        EXPECT_EQ(row.seconds, 120 * 1500.0);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"Work", "Learning", "Communication"}));

    // Seven days before a Monday is the Monday of the previous week; of the current week only
    // today has sample blocks.
    model.setReportDate(kStart - 7 * kDay); // a whole week of the sample
    ASSERT_TRUE(model.analytics());
    std::set<std::string> names;
    for (const ProfileMetric &p : model.analytics()->profiles)
        names.insert(p.name);
    EXPECT_EQ(names, (std::set<std::string>{"Deep work", "Learning", "No profile"}));
}

TEST(AppModelPreview, TheDevelopmentReset)
{
    AppModelHarness h;
    // A read of the settings would run into this failure, so a start without an error shows that
    // none took place.
    h.defaults.readFailure = "development never reads the settings";
    AppModel &model = h.start(true);
    EXPECT_TRUE(model.showOnboarding()) << "without sample data the setup opens";
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Dev · Tracking disabled"));
    EXPECT_TRUE(model.activity().empty());

    // Two settings are changed to tell apart what seeding keeps and what it resets: appearance
    // stays dark, idleMinutes goes from 9 back to 5.
    ASSERT_TRUE(model.updatePreferences([](Preferences &p) {
        p.appearance = Appearance::dark;
        p.idleMinutes = 9;
    }));
    // Task, timer and destination are moved off their initial values, otherwise the checks after
    // seeding would pass without any reset.
    model.setTask(QStringLiteral("something"));
    model.startFocus();
    model.setDestination(Destination::reports);

    model.seedDevelopmentData(true);
    EXPECT_FALSE(model.showOnboarding());
    EXPECT_EQ(model.activity().size(), 360u);
    EXPECT_EQ(model.preferences().appearance, Appearance::dark);
    EXPECT_EQ(model.preferences().idleMinutes, 5);
    EXPECT_EQ(model.timer().phase(), TimerPhase::ready);
    EXPECT_EQ(model.task(), QString());
    EXPECT_EQ(model.destination(), Destination::today);
    EXPECT_EQ(model.trackingStatus(), QStringLiteral("Preview — sample data, tracking disabled"));

    model.seedDevelopmentData(false);
    EXPECT_TRUE(model.showOnboarding());
    EXPECT_TRUE(model.activity().empty());
    EXPECT_TRUE(model.sessions().empty());
    EXPECT_EQ(model.preferences().appearance, Appearance::dark);
    EXPECT_FALSE(model.preferences().onboardingCompleted);
    // The preference change above succeeded, yet nothing was written: in a development run it
    // lives in memory only.
    EXPECT_EQ(h.defaults.writes, 0);

    AppModelHarness plain;
    AppModel &ordinary = plain.start(false, {QStringLiteral("--preview")});
    ordinary.seedDevelopmentData(false);
    EXPECT_EQ(ordinary.activity().size(), 360u) << "only a development build resets";
}

} // namespace
} // namespace ombrel
