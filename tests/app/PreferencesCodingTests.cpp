/*
 * Checks how settings become JSON text and how such text is read back. The tests go through whole
 * texts, so the order of keys, the form of numbers and the parser are covered along with the
 * values. Two tables list texts that must be accepted, each with a check on the result, and texts
 * that must be refused. Refusals are told apart by their message: broken invariants share one
 * description, while a wrong type or an unknown case must give another.
 */
#include "Error.h"
#include "store/Preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace ombrel;

namespace {

// Identifiers are written in upper case, so this text can be compared directly with the encoded
// one.
constexpr const char *kDeepId = "0F8B3C1E-5D2A-4B7C-9E61-2A4D8F0C7B13";
constexpr const char *kOtherId = "7C2E9A44-1B3D-4E8F-A0C5-6D9B2F1E8A70";

Preferences decodeText(const std::string &text)
{
    return Preferences::fromJson(json::parse(text));
}

// Comparing encoded texts checks every stored field at once, together with the order of the keys.
std::string encoded(const Preferences &p)
{
    return json::dump(p.toJson());
}

// Gives the text of one profile, ready to be joined into a larger settings text. The defaults are
// valid, so a case changes just the value it wants to have refused.
std::string profile(const char *id,
                    const char *name = "Deep",
                    double focus = 2700,
                    double shortBreak = 600,
                    double longBreak = 900)
{
    Json j = {{"id", id},
              {"name", name},
              {"timer", {{"focus", focus}, {"shortBreak", shortBreak}, {"longBreak", longBreak}}}};
    return json::dump(j);
}

} // namespace

TEST(Preferences, DefaultsAndTheirStoredForm)
{
    Preferences p = Preferences::defaults();
    EXPECT_EQ(p.schemaVersion, 2);
    EXPECT_EQ(p.timer, TimerConfiguration(1500, 300, 900));
    EXPECT_EQ(p.idleMinutes, 5);
    EXPECT_EQ(p.appearance, Appearance::system);
    EXPECT_TRUE(p.showInDock);
    EXPECT_EQ(p.desktopWidget, DesktopWidgetSize::off);
    // One check for all the switches: it fails as soon as any of them is on by default.
    EXPECT_FALSE(p.soundEnabled || p.trackingEnabled || p.onboardingCompleted || p.guidedStart ||
                 p.taskEnabled || p.blocking.enabled);
    EXPECT_EQ(p.dailyFocusMinutes, 0);
    EXPECT_TRUE(p.task.empty() && p.blocking.apps.empty() && p.enabledBrowsers.empty() &&
                p.rules.empty() && p.profiles.empty());
    EXPECT_EQ(p.selectedProfileID, std::nullopt);

    // 17 keys in the coding order, without a selected profile.
    EXPECT_EQ(encoded(p),
              R"({"schemaVersion":2,"timer":{"focus":1500.0,"shortBreak":300.0,"longBreak":900.0},)"
              R"("idleMinutes":5,"soundEnabled":false,"trackingEnabled":false,)"
              R"("onboardingCompleted":false,"enabledBrowsers":[],"rules":[],"profiles":[],)"
              R"("showInDock":true,"desktopWidget":"off","appearance":"system",)"
              R"("dailyFocusMinutes":0,"guidedStart":false,"taskEnabled":false,"task":"",)"
              R"("blocking":{"enabled":false,"apps":[]}})");
    // Reading the stored form and writing it again must give the same text, down to 1500.0 for a
    // duration and 5 for the minutes.
    EXPECT_EQ(encoded(decodeText(encoded(p))), encoded(p));
}

TEST(Preferences, EveryFieldRoundTripsAndTheSelectedProfileIsTheEighteenthKey)
{
    // Each setting below gets a value other than its default, so one that is lost on the way would
    // fall back and show up.
    Preferences p;
    // The half in 299.5 shows that durations are not rounded to whole numbers.
    p.timer = TimerConfiguration(1530, 299.5, 1200);
    p.idleMinutes = 30;
    p.appearance = Appearance::dark;
    p.showInDock = false;
    p.desktopWidget = DesktopWidgetSize::medium;
    p.soundEnabled = p.trackingEnabled = p.onboardingCompleted = true;
    p.guidedStart = p.taskEnabled = true;
    p.dailyFocusMinutes = 120;
    // The last letter of the word is given as its two UTF-8 bytes. The space after it ends the hex
    // escape, which would otherwise take in the c that follows.
    p.task = "Write the caf\xC3\xA9 chapter";
    p.blocking = BlockList{true, {BlockedApp{"org.example.Chat", "Chat"}}};
    p.enabledBrowsers = {"org.mozilla.firefox", "org.chromium.Chromium"};
    p.rules = {TrackingRule(*Uuid::parse(kOtherId),
                            TrackingRule::Kind::domain,
                            "news.example",
                            ActivityCategory::entertainment,
                            true)};
    p.profiles = {FocusProfile::fromJson(json::parse(profile(kDeepId)))};
    // The selection has to name one of the profiles above, otherwise decoding the text again would
    // refuse it.
    p.selectedProfileID = *Uuid::parse(kDeepId);

    Json j = p.toJson();
    EXPECT_EQ(j.size(), 18u);
    EXPECT_EQ(j["selectedProfileID"], kDeepId);
    std::vector<std::string> keys;
    for (const auto &item : j.items())
        keys.push_back(item.key());
    // The selected profile's key stands right after the profiles and not at the end, so the keys
    // after it move by one place when it is present.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"schemaVersion",
                                        "timer",
                                        "idleMinutes",
                                        "soundEnabled",
                                        "trackingEnabled",
                                        "onboardingCompleted",
                                        "enabledBrowsers",
                                        "rules",
                                        "profiles",
                                        "selectedProfileID",
                                        "showInDock",
                                        "desktopWidget",
                                        "appearance",
                                        "dailyFocusMinutes",
                                        "guidedStart",
                                        "taskEnabled",
                                        "task",
                                        "blocking"}));

    Preferences back = decodeText(json::dump(j));
    // Equal texts show that the second encoding loses nothing; the three checks after it compare
    // decoded values directly.
    EXPECT_EQ(encoded(back), json::dump(j));
    EXPECT_EQ(back.selectedProfileID, p.selectedProfileID);
    EXPECT_EQ(back.blocking, p.blocking);
    EXPECT_EQ(back.rules, p.rules);
}

TEST(Preferences, DecodingTakesDefaultsForMissingOrNullKeysAndIgnoresUnknownOnes)
{
    struct Case
    {
        std::string text;
        // Gets the decoded settings and tells whether they are as the text should make them.
        std::function<bool(const Preferences &)> holds;
    };
    const Case cases[] = {
        {"{}",
         [](const Preferences &p) {
             return encoded(p) == encoded(Preferences{});
         }},
        {R"({"schemaVersion":1})",
         [](const Preferences &p) {
             // Version 1 is accepted and raised to 2 while reading.
             return p.schemaVersion == 2;
         }},
        {R"({"schemaVersion":2.0})",
         [](const Preferences &p) {
             // A whole number written with a fraction point counts as an integer, for the version
             // as for the minutes; 2.5 is refused.
             return p.schemaVersion == 2;
         }},
        {R"({"schemaVersion":null,"idleMinutes":null,"showInDock":null,"task":null})",
         [](const Preferences &p) {
             // A null reads like a missing key. The dock switch shows it best: its default is
             // true, so null must not come out as false.
             return p.idleMinutes == 5 && p.showInDock && p.task.empty();
         }},
        {R"({"showInDock":false})",
         [](const Preferences &p) {
             return !p.showInDock;
         }},
        {R"({"soundEnabled":true})",
         [](const Preferences &p) {
             return p.soundEnabled;
         }},
        {R"({"idleMinutes":1})",
         [](const Preferences &p) {
             // 1 and 30 are the two ends of the accepted range; 0 and 31 are refused in the next
             // test.
             return p.idleMinutes == 1;
         }},
        {R"({"idleMinutes":30})",
         [](const Preferences &p) {
             return p.idleMinutes == 30;
         }},
        {R"({"idleMinutes":7.0})",
         [](const Preferences &p) {
             return p.idleMinutes == 7;
         }},
        {R"({"dailyFocusMinutes":90})",
         [](const Preferences &p) {
             return p.dailyFocusMinutes == 90;
         }},
        {R"({"timer":{"focus":1e-9,"shortBreak":1,"longBreak":1}})",
         [](const Preferences &p) {
             // A timer duration needs only to be above zero, however short. The focus time inside
             // a profile is stricter: 30 is refused there.
             return p.timer.focus == 1e-9;
         }},
        {R"({"appearance":"light","desktopWidget":"small"})",
         [](const Preferences &p) {
             return p.appearance == Appearance::light &&
                    p.desktopWidget == DesktopWidgetSize::small;
         }},
        {R"({"enabledBrowsers":["b","a","b"]})",
         [](const Preferences &p) {
             // Browsers form a set, so the repeated entry collapses and the order in the text does
             // not matter.
             return p.enabledBrowsers == std::set<std::string>{"a", "b"};
         }},
        {R"({"selectedProfileID":null,"profiles":[)" + profile(kDeepId) + "]}",
         [](const Preferences &p) {
             // A profile without a selection is valid, and the only one present is not selected by
             // itself.
             return !p.selectedProfileID && p.profiles.size() == 1;
         }},
        // Identifiers may be stored in lower case.
        {R"({"selectedProfileID":"0f8b3c1e-5d2a-4b7c-9e61-2a4d8f0c7b13","profiles":[)" +
             profile(kDeepId) + "]}",
         [](const Preferences &p) {
             // The selection is in lower case and the profile's own identifier in upper case; they
             // must still match, so they are compared as identifiers and not as text.
             return p.selectedProfile().has_value();
         }},
        {R"({"futureSetting":{"x":[1,2]},"task":"Draft"})",
         [](const Preferences &p) {
             // The unknown key is skipped, and the known one beside it is still read.
             return p.task == "Draft";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // An exception would end the whole test. Caught here, it becomes a failure of this one
        // text, and the rest of the table still runs.
        try {
            EXPECT_TRUE(c.holds(decodeText(c.text)));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "refused: " << e.what();
        }
    }
}

TEST(Preferences, DecodingRefusesEveryInvalidValue)
{
    const std::string invalid = "Invalid focus profiles. Existing settings were not replaced.";
    struct Case
    {
        std::string text;
        std::string description; // empty: any decoding error of the value's own
    };
    // Some of these lie close to accepted values. A duration of -0.0 equals zero and is refused
    // with it, a name of spaces counts as blank, and 1 is not taken for true. A selection must
    // name an existing profile, so it is refused both beside another profile and with none at all.
    const Case cases[] = {
        // Versions.
        {R"({"schemaVersion":3})", "Unsupported settings version 3."},
        {R"({"schemaVersion":0})", "Unsupported settings version 0."},
        {R"({"schemaVersion":-1})", "Unsupported settings version -1."},
        // The version is judged before anything else.
        {R"({"schemaVersion":3,"idleMinutes":"x"})", "Unsupported settings version 3."},
        {R"({"schemaVersion":"2"})", ""},
        {R"({"schemaVersion":2.5})", ""},
        // The invariants, all with one description.
        {R"({"idleMinutes":0})", invalid},
        {R"({"idleMinutes":31})", invalid},
        {R"({"idleMinutes":-5})", invalid},
        {R"({"dailyFocusMinutes":45})", invalid},
        {R"({"dailyFocusMinutes":-30})", invalid},
        {R"({"timer":{"focus":0,"shortBreak":300,"longBreak":900}})", invalid},
        {R"({"timer":{"focus":1500,"shortBreak":-1,"longBreak":900}})", invalid},
        {R"({"timer":{"focus":1500,"shortBreak":300,"longBreak":-0.0}})", invalid},
        {R"({"profiles":[)" + profile(kDeepId) + "," + profile(kDeepId, "Other") + "]}", invalid},
        {R"({"profiles":[)" + profile(kDeepId, "   ") + "]}", invalid},
        {R"({"profiles":[)" + profile(kDeepId, "Short", 30) + "]}", invalid},
        {R"({"selectedProfileID":")" + std::string(kOtherId) + R"(","profiles":[)" +
             profile(kDeepId) + "]}",
         invalid},
        {R"({"selectedProfileID":")" + std::string(kDeepId) + R"("})", invalid},
        // Wrong types and unknown cases.
        {R"({"idleMinutes":5.5})", ""},
        {R"({"idleMinutes":"5"})", ""},
        {R"({"dailyFocusMinutes":true})", ""},
        {R"({"showInDock":"yes"})", ""},
        {R"({"soundEnabled":1})", ""},
        {R"({"trackingEnabled":"true"})", ""},
        {R"({"onboardingCompleted":[]})", ""},
        {R"({"guidedStart":0})", ""},
        {R"({"taskEnabled":{}})", ""},
        {R"({"task":5})", ""},
        {R"({"appearance":"Dark"})", ""},
        {R"({"appearance":"auto"})", ""},
        {R"({"desktopWidget":"large"})", ""},
        {R"({"desktopWidget":1})", ""},
        {R"({"timer":{"focus":1500,"shortBreak":300}})", ""},
        {R"({"timer":[1500,300,900]})", ""},
        {R"({"blocking":{"enabled":true}})", ""},
        {R"({"blocking":{"enabled":true,"apps":[{"id":"x"}]}})", ""},
        {R"({"enabledBrowsers":"org.mozilla.firefox"})", ""},
        {R"({"enabledBrowsers":[1]})", ""},
        {R"({"rules":{}})", ""},
        {R"({"rules":[{"id":")" + std::string(kOtherId) +
             R"(","kind":"site","value":"x","category":"Work","excluded":false}]})",
         ""},
        {R"({"profiles":[{"id":"nope","name":"Deep","timer":{"focus":2700,"shortBreak":600,"longBreak":900}}]})",
         ""},
        {R"({"selectedProfileID":"not an identifier"})", ""},
        {R"({"selectedProfileID":42})", ""},
        // Not a settings object at all.
        {"[]", ""},
        {"null", ""},
        {"\"{}\"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)decodeText(c.text);
            // Reached only when decoding did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const DecodingError &e) {
            // For a value with a wrong type it is enough that the message is not the shared one.
            // That shows the value was refused while being read and not later by the check of the
            // invariants.
            if (!c.description.empty())
                EXPECT_EQ(std::string(e.what()), c.description);
            else
                EXPECT_NE(std::string(e.what()), invalid);
        }
    }
}

TEST(Preferences, AVersionOneRecordIsWrittenAsVersionTwo)
{
    Preferences p = decodeText(R"({"schemaVersion":1,"idleMinutes":12})");
    Json j = p.toJson();
    // The version read is not kept for writing: the text said 1, and the encoded form says 2 with
    // the other value unchanged.
    EXPECT_EQ(j["schemaVersion"], 2);
    EXPECT_EQ(j["idleMinutes"], 12);
}

TEST(Preferences, EncodingRefusesValuesThatCannotBeWritten)
{
    // JSON has no number for either value, so encoding must throw rather than write something that
    // cannot be read back.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Preferences p;
        p.timer.longBreak = bad;
        EXPECT_THROW((void)p.toJson(), EncodingError);
    }
    Preferences p;
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain bracket and cannot continue
    // it, so the text is not valid UTF-8.
    p.task = std::string("\xC3\x28");
    // Building the JSON and writing it as text stand in one expression, so the test passes
    // whichever of the two steps refuses the bytes.
    EXPECT_THROW((void)json::dump(p.toJson()), EncodingError);
}
