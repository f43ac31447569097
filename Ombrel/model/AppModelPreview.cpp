/*
 * Fills the model with invented history for previews and development builds, without touching the
 * store directly. Sixty days of identical mornings are built from a few fixed identities, profiles
 * and rules, then assigned to the model in one go. The sample is added to what the model already
 * holds and is dated back from m_now, so seeding first empties the lists and sets the time.
 */
#include "model/AppModel.h"

#include "SupportedBrowser.h"

#include <array>
#include <string>
#include <utility>

namespace ombrel {

namespace {

// The one website of the sample history: a public developer documentation site.
constexpr const char *kSampleHost = "developer.mozilla.org";

constexpr int kSampleDays = 60;
constexpr int kBlocksPerDay = 6;
constexpr double kFirstBlock = 9 * 3600.0; // after the start of the day
// Counted from start to start: blocks of 1500 seconds every 2100 leave gaps of 600. Six of them
// run from 9:00 to 12:20 on a day of ordinary length. A spacing below the block length would make
// them overlap.
constexpr double kBlockSpacing = 2100.0;
constexpr double kBlockLength = 1500.0;

// The order matters: loadSampleData() picks by position and gives the third entry no profile, and
// sampleRules() refers to the first and third by index.
std::array<ActivityIdentity, 3> sampleIdentities()
{
    return {
        ActivityIdentity{"org.gnome.Builder", "Builder", std::nullopt},
        ActivityIdentity{std::string(rawValue(SupportedBrowser::chromium)),
                         std::string(title(SupportedBrowser::chromium)),
                         kSampleHost},
        ActivityIdentity{"com.slack.Slack", "Slack", std::nullopt},
    };
}

// Exactly two profiles are expected by the loop that hands them out in turn. Their ids are fixed,
// so they stay the same from one seeding to the next; the results are dereferenced unchecked, so
// the literals must remain valid UUIDs.
std::vector<FocusProfile> sampleProfiles()
{
    FocusProfile deepWork;
    deepWork.id = *Uuid::parse("11111111-1111-1111-1111-111111111111");
    deepWork.name = "Deep work";
    deepWork.timer = TimerConfiguration(1500, 300, 900);
    FocusProfile learning;
    learning.id = *Uuid::parse("22222222-2222-2222-2222-222222222222");
    learning.name = "Learning";
    learning.timer = TimerConfiguration(2700, 300, 900);
    return {std::move(deepWork), std::move(learning)};
}

// One rule for each sample identity. The browser is matched by its website and not by its
// application, so its blocks are classed by the domain they carry.
std::vector<TrackingRule> sampleRules(const std::array<ActivityIdentity, 3> &identities)
{
    return {
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::app,
                     identities[0].bundleID,
                     ActivityCategory::work,
                     false),
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::domain,
                     kSampleHost,
                     ActivityCategory::learning,
                     false),
        TrackingRule(Uuid::random(),
                     TrackingRule::Kind::app,
                     identities[2].bundleID,
                     ActivityCategory::communication,
                     false),
    };
}

} // namespace

// Works on copies and assigns them at the end, so the model never shows a half-built history.
void AppModel::loadSampleData()
{
    const auto identities = sampleIdentities();
    Preferences preferences = m_preferences;
    preferences.onboardingCompleted = true;
    preferences.profiles = sampleProfiles();
    preferences.selectedProfileID = preferences.profiles.front().id;

    std::vector<ActivityInterval> activity = m_activity;
    std::vector<FocusSession> sessions = m_sessions;
    // Room for 60 × 6 = 360 more entries in each list.
    activity.reserve(activity.size() + kSampleDays * kBlocksPerDay);
    sessions.reserve(sessions.size() + kSampleDays * kBlocksPerDay);
    const Calendar cal = calendar();
    // If the calendar cannot give the start of today, no blocks are added, but the profiles, rules
    // and status below still apply.
    if (const auto today = cal.startOfDay(m_now)) {
        const Date base = *today + kFirstBlock;
        for (int d = 0; d < kSampleDays; ++d) {
            // Calendar days keep the local clock time across daylight-saving changes.
            const auto day = cal.addingDays(-d, base);
            if (!day)
                continue;
            for (int b = 0; b < kBlocksPerDay; ++b) {
                const Date start = *day + b * kBlockSpacing;
                const Date end = start + kBlockLength;
                // Blocks 0 to 5 take the identities 0, 1, 2, 0, 1, 2.
                const std::size_t identity = static_cast<std::size_t>(b) % identities.size();
                activity.push_back(
                    ActivityInterval{Uuid::random(), identities[identity], TimeSpan(start, end)});
                std::optional<FocusProfile> profile;
                // The third identity's sessions stay without a profile, so the sample also has
                // sessions that belong to none. The others alternate by block number: blocks 0 and
                // 4 get the first profile, 1 and 3 the second.
                if (identity != 2) {
                    profile = preferences.profiles[static_cast<std::size_t>(b) % 2];
                    // Changes only the session's own copy. Its focus length then agrees with the
                    // 1500 seconds the session is built with, whatever the profile in the
                    // preferences says.
                    profile->timer.focus = kBlockLength;
                }
                sessions.emplace_back(Uuid::random(),
                                      SessionKind::focus,
                                      start,
                                      kBlockLength,
                                      std::vector<TimeSpan>{TimeSpan(start, end)},
                                      end,
                                      true,
                                      std::move(profile));
            }
        }
    }
    preferences.rules = sampleRules(identities);
    assignPreferences(std::move(preferences));
    assignActivity(std::move(activity));
    assignSessions(std::move(sessions));
    assignTrackingStatus(QStringLiteral("Preview — sample data, tracking disabled"));
}

// Puts a development model back to a fresh state, with or without the sample history. Any other
// model is left untouched, since this discards its lists and settings.
void AppModel::seedDevelopmentData(bool sample)
{
    if (!m_development)
        return;
    Preferences preferences = Preferences::defaults();
    // The appearance is the one setting carried over from before.
    preferences.appearance = m_preferences.appearance;
    assignPreferences(std::move(preferences));
    assignTimer(PomodoroEngine());
    assignBreath(std::nullopt);
    setTask(QString());
    assignActivity({});
    assignSessions({});
    // Sessions still waiting for a checkpoint go too; otherwise a later one would bring them back.
    m_pendingSessions.clear();
    const Date date = currentDate();
    // Must come before loadSampleData(), which counts its days back from m_now.
    assignNow(date);
    setReportDate(date);
    setDestination(Destination::today);
    setSettingsPane(SettingsPane::focus);
    assignTrackingStatus(QStringLiteral("Dev · Tracking disabled"));
    if (sample)
        loadSampleData();
    // Runs after the sample is in place, so the report covers it.
    refreshAnalytics();
    // An empty start shows the onboarding; the sample has already marked it completed.
    setShowOnboarding(!sample);
}

} // namespace ombrel
