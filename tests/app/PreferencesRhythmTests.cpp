/*
 * Checks both directions between Preferences and FocusRhythm: rhythm() reads the settings out as
 * whole minutes, aids and applications, and apply() writes such a rhythm back. The lengths come
 * from the selected profile if there is one and from the custom timer otherwise, so applying has
 * to choose between keeping the selection and writing the custom timer. The last test runs both
 * directions over a grid of values and then loads the result from its JSON.
 */
#include "store/Preferences.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ombrel;

namespace {

const Uuid kDeep = *Uuid::parse("0F8B3C1E-5D2A-4B7C-9E61-2A4D8F0C7B13");
const Uuid kOther = *Uuid::parse("7C2E9A44-1B3D-4E8F-A0C5-6D9B2F1E8A70");
const BlockedApp kChat{"org.example.Chat", "Chat"};
const BlockedApp kVideo{"org.example.Video", "Video"};

// Lengths are in seconds, while a FocusRhythm counts minutes: 2700 here is 45 there.
FocusProfile profile(const Uuid &id, double focus, double shortBreak, double longBreak = 1200)
{
    FocusProfile p;
    p.id = id;
    p.name = "Profile";
    p.timer = TimerConfiguration(focus, shortBreak, longBreak);
    return p;
}

// Settings with a selected profile of 45 and 10 minutes beside a custom timer of 25 and 5.
Preferences withDeepProfile()
{
    Preferences p;
    // The selected profile stands second, so a lookup that merely took the first entry would give
    // 3000 seconds and fail.
    p.profiles = {profile(kOther, 3000, 300), profile(kDeep, 2700, 600)};
    p.selectedProfileID = kDeep;
    return p;
}

} // namespace

TEST(PreferencesRhythm, SelectedProfileAndActiveTimer)
{
    Preferences p = withDeepProfile();
    ASSERT_TRUE(p.selectedProfile());
    EXPECT_EQ(p.selectedProfile()->id, kDeep);
    EXPECT_EQ(p.activeTimer(), TimerConfiguration(2700, 600, 1200));

    // A record in memory may break the rules for a moment: the first match in list order wins.
    Preferences twice = p;
    twice.profiles.push_back(profile(kDeep, 600, 60));
    EXPECT_EQ(twice.activeTimer(), TimerConfiguration(2700, 600, 1200));

    Preferences none = p;
    none.selectedProfileID.reset();
    EXPECT_EQ(none.selectedProfile(), std::nullopt);
    EXPECT_EQ(none.activeTimer(), TimerConfiguration());

    Preferences unknown = p;
    // A selection that no profile matches falls back to the custom timer, just like no selection;
    // it does not throw.
    unknown.selectedProfileID = Uuid::random();
    EXPECT_EQ(unknown.selectedProfile(), std::nullopt);
    EXPECT_EQ(unknown.activeTimer(), TimerConfiguration());
}

TEST(PreferencesRhythm, RhythmTruncatesToWholeMinutesAndMapsTheAids)
{
    Preferences p;
    // 1530 / 60 is 25.5 and 299 / 60 is just under 5, so rounding to the nearest minute would give
    // a rest of 5 instead of 4.
    p.timer = TimerConfiguration(1530, 299, 900);
    p.dailyFocusMinutes = 90;
    // The list is reported in its own order even while blocking is off; only the aid for it is
    // missing.
    p.blocking = BlockList{false, {kVideo, kChat}};
    FocusRhythm r = p.rhythm();
    EXPECT_EQ(r.minutes, 25);
    EXPECT_EQ(r.rest, 4);
    EXPECT_EQ(r.daily, 90);
    EXPECT_TRUE(r.aids.empty());
    EXPECT_EQ(r.blocked, (std::vector<BlockedApp>{kVideo, kChat}));

    p.taskEnabled = p.blocking.enabled = p.guidedStart = p.trackingEnabled = true;
    EXPECT_EQ(
        p.rhythm().aids,
        (std::set<FocusAid>{FocusAid::task, FocusAid::apps, FocusAid::calm, FocusAid::usage}));

    // The selected profile, not the custom timer, gives the minutes.
    EXPECT_EQ(withDeepProfile().rhythm().minutes, 45);
    EXPECT_EQ(withDeepProfile().rhythm().rest, 10);

    // Durations the record allows but no whole-minute count can hold.
    Preferences extreme;
    // 59.9 seconds hold no whole minute. 1e300 / 60 is far beyond int, where a plain conversion is
    // undefined behaviour, so the result stops at the largest int.
    extreme.timer = TimerConfiguration(59.9, 1e300, 900);
    EXPECT_EQ(extreme.rhythm().minutes, 0);
    EXPECT_EQ(extreme.rhythm().rest, std::numeric_limits<int>::max());
}

TEST(PreferencesRhythm, ApplyingTheSameLengthsKeepsTheProfile)
{
    Preferences p = withDeepProfile();
    // 45 * 60 = 2700 and 10 * 60 = 600 are the lengths of the selected profile, so the selection
    // stays and the custom timer keeps its defaults.
    p.apply(FocusRhythm{45, 10, 60, {FocusAid::calm}, {}});
    EXPECT_EQ(p.selectedProfileID, kDeep);
    EXPECT_EQ(p.timer, TimerConfiguration());
    EXPECT_TRUE(p.guidedStart);
    EXPECT_EQ(p.dailyFocusMinutes, 60);
    EXPECT_TRUE(p.onboardingCompleted);
}

TEST(PreferencesRhythm, ApplyingOtherLengthsSetsTheCustomTimerAndDeselects)
{
    // Each rhythm differs from the profile's 45 and 10 in one length only, so comparing just the
    // focus or just the rest would miss one of them.
    for (FocusRhythm r : {FocusRhythm{25, 10, 0, {}, {}}, FocusRhythm{45, 5, 0, {}, {}}}) {
        SCOPED_TRACE(r.minutes);
        Preferences p = withDeepProfile();
        // A rhythm carries no long break. The odd value shows that the custom timer keeps its own
        // instead of taking the profile's 1200.
        p.timer.longBreak = 1111;
        p.apply(r);
        EXPECT_EQ(p.timer.focus, r.minutes * 60.0);
        EXPECT_EQ(p.timer.shortBreak, r.rest * 60.0);
        EXPECT_EQ(p.timer.longBreak, 1111);
        EXPECT_EQ(p.selectedProfileID, std::nullopt);
        EXPECT_EQ(p.profiles.size(), 2u);
    }
}

TEST(PreferencesRhythm, ApplyingAidsSwitchesTheSettingsTheyStandFor)
{
    Preferences p;
    // Both start switched on and are absent from the aids applied below: applying replaces the
    // switches, it does not merely add to them.
    p.guidedStart = p.taskEnabled = true;
    p.task = "Finish the draft";
    p.blocking = BlockList{true, {kVideo}};
    p.apply(FocusRhythm{25, 5, 30, {FocusAid::usage}, {kChat, kVideo}});
    EXPECT_TRUE(p.trackingEnabled);
    EXPECT_FALSE(p.guidedStart);
    EXPECT_FALSE(p.taskEnabled);
    EXPECT_EQ(p.task, "");
    // Pausing is off, but the chosen applications stay listed.
    EXPECT_EQ(p.blocking, (BlockList{false, {kChat, kVideo}}));

    // The task text stays while the task line stays on.
    Preferences keep;
    keep.task = "Finish the draft";
    keep.apply(FocusRhythm{25, 5, 0, {FocusAid::task, FocusAid::apps}, {}});
    EXPECT_TRUE(keep.taskEnabled);
    EXPECT_EQ(keep.task, "Finish the draft");
    EXPECT_TRUE(keep.blocking.enabled);
    EXPECT_FALSE(keep.trackingEnabled);
}

TEST(PreferencesRhythm, ApplyingNoRhythmOnlyCompletesTheOnboarding)
{
    Preferences p = withDeepProfile();
    p.task = "Keep me";
    p.taskEnabled = true;
    // Copied before the call, so the JSON comparison catches a change to any stored field other
    // than the onboarding flag.
    Preferences expected = p;
    expected.onboardingCompleted = true;
    p.apply(std::nullopt);
    EXPECT_EQ(json::dump(p.toJson()), json::dump(expected.toJson()));
}

TEST(PreferencesRhythm, ApplyThenRhythmGivesTheRhythmBackWithoutTheTimerAid)
{
    const std::vector<std::set<FocusAid>> aidSets = {
        {},
        {FocusAid::timer},
        {FocusAid::task, FocusAid::timer},
        {FocusAid::apps, FocusAid::calm},
        {FocusAid::task, FocusAid::apps, FocusAid::calm, FocusAid::timer, FocusAid::usage},
    };
    for (int minutes : {1, 20, 25, 45, 60, 240})
        for (int rest : {1, 4, 5, 10})
            for (int daily : FocusRhythm::dailyChoices)
                for (const auto &aids : aidSets) {
                    FocusRhythm r{minutes, rest, daily, aids, {kChat}};
                    // From the second start, 45 and 10 keep the profile while other lengths go to
                    // the custom timer; the rhythm read back must be the same either way.
                    for (Preferences start : {Preferences{}, withDeepProfile()}) {
                        start.apply(r);
                        FocusRhythm expected = r;
                        expected.aids.erase(FocusAid::timer);
                        ASSERT_EQ(start.rhythm(), expected)
                            << minutes << " " << rest << " " << daily;
                        // Within the ranges the setup offers, the result still loads.
                        ASSERT_NO_THROW(
                            (void)Preferences::fromJson(json::parse(json::dump(start.toJson()))));
                    }
                }
}
