/*
 * Checks with plain values, without a browser or desktop, how an application id becomes a
 * supported browser and how BrowserCapture decides whether an answer about a website still counts.
 * The capture holds a browser, a domain and a generation. retarget() picks the browser from the
 * front application and the preferences, and accept() takes a domain together with the generation
 * it was asked under. The capture tests keep that number, change the target, and see whether the
 * number has gone stale.
 */
#include "SupportedBrowser.h"
#include "model/BrowserCapture.h"
#include "store/Preferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ombrel {
namespace {

ActivityIdentity app(std::string id)
{
    return ActivityIdentity{std::move(id), "Some browser", std::nullopt};
}

// Chrome is a supported browser but is absent from this list, so "google-chrome" gives the
// retarget table a browser that is recognised and still no target.
Preferences trackingChromiumAndFirefox()
{
    Preferences preferences;
    preferences.trackingEnabled = true;
    preferences.enabledBrowsers = {"org.chromium.Chromium", "org.mozilla.firefox"};
    return preferences;
}

TEST(SupportedBrowserTest, DistributionIdsNameTheirBrowserAndCaseMatters)
{
    struct Case
    {
        const char *id;
        std::optional<SupportedBrowser> browser;
    };
    // Ids match exactly: "firefox-esr" is known while "Firefox-ESR" is not, and an empty id gives
    // nullopt like any unknown application.
    const Case cases[] = {
        {"org.mozilla.firefox", SupportedBrowser::firefox},
        {"firefox", SupportedBrowser::firefox},
        {"firefox-esr", SupportedBrowser::firefox},
        {"org.chromium.Chromium", SupportedBrowser::chromium},
        {"chromium", SupportedBrowser::chromium},
        {"chromium-browser", SupportedBrowser::chromium},
        {"com.google.Chrome", SupportedBrowser::chrome},
        {"google-chrome", SupportedBrowser::chrome},
        {"Firefox-ESR", std::nullopt},
        {"org.chromium.chromium", std::nullopt},
        {"com.google.chrome", std::nullopt},
        {"org.gnome.Nautilus", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(supportedBrowserForApplication(c.id), c.browser);
    }
    // Only the raw value itself makes a browser from stored text: an alias is no key.
    EXPECT_EQ(supportedBrowserFromRaw("firefox-esr"), std::nullopt);
    // A round trip through rawValue() and back must give the same browser, so one added to
    // allSupportedBrowsers() is tested here without a new row.
    for (SupportedBrowser browser : allSupportedBrowsers())
        EXPECT_EQ(supportedBrowserFromRaw(rawValue(browser)), browser);
}

// Each row starts from a capture targeting Chromium at generation 1 with a domain taken, then
// retargets with the row's front application and settings.
TEST(BrowserCaptureTest, RetargetMovesTheGenerationOnlyWhenTheTargetChanges)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> front;
        bool active;
        bool tracking;
        bool excludeChromium;
        // The browser expected after the second retarget. Chromium here also means that generation
        // and domain must be untouched.
        std::optional<SupportedBrowser> target;
    };
    const Case cases[] = {
        {"same browser under a distribution id",
         "chromium",
         true,
         true,
         false,
         SupportedBrowser::chromium},
        {"same browser under its raw value",
         "org.chromium.Chromium",
         true,
         true,
         false,
         SupportedBrowser::chromium},
        {"another enabled browser", "firefox-esr", true, true, false, SupportedBrowser::firefox},
        {"a browser not enabled", "google-chrome", true, true, false, std::nullopt},
        {"no browser in front", "org.gnome.Nautilus", true, true, false, std::nullopt},
        {"nothing in front", std::nullopt, true, true, false, std::nullopt},
        {"idle or asleep", "chromium", false, true, false, std::nullopt},
        {"tracking off", "chromium", true, false, false, std::nullopt},
        {"excluded by a rule", "chromium", true, true, true, std::nullopt},
        {"letter case differs", "Chromium", true, true, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Preferences preferences = trackingChromiumAndFirefox();
        BrowserCapture capture;
        capture.retarget(app("chromium"), preferences, true);
        // These two are ASSERTs because the row's expectations mean nothing unless the capture
        // really stands at generation 1 with a domain.
        ASSERT_EQ(capture.generation, 1u);
        ASSERT_TRUE(capture.accept("example.org", 1));

        preferences.trackingEnabled = c.tracking;
        // The rule is added after the first retarget, so the capture already holds Chromium and a
        // domain when the exclusion first applies.
        if (c.excludeChromium)
            preferences.rules.emplace_back(Uuid::random(),
                                           TrackingRule::Kind::app,
                                           "chromium",
                                           ActivityCategory::uncategorized,
                                           true);
        std::optional<ActivityIdentity> identity;
        if (c.front)
            identity = app(*c.front);
        capture.retarget(identity, preferences, c.active);

        EXPECT_EQ(capture.browser, c.target);
        // "chromium" and "org.chromium.Chromium" are one target, so those two rows keep generation
        // 1 and the domain. In the other rows, whether the target becomes Firefox or none, the
        // generation takes a single step from 1 to 2 and the domain is cleared.
        if (c.target == SupportedBrowser::chromium) {
            EXPECT_EQ(capture.generation, 1u);
            EXPECT_EQ(capture.domain, "example.org");
        } else {
            EXPECT_EQ(capture.generation, 2u);
            EXPECT_EQ(capture.domain, std::nullopt);
        }
    }
}

TEST(BrowserCaptureTest, AnAnswerCountsOnlyForTheTargetItWasAskedFor)
{
    const Preferences preferences = trackingChromiumAndFirefox();
    BrowserCapture capture;
    EXPECT_FALSE(capture.accept("example.org", 0)) << "no target";

    capture.retarget(app("chromium"), preferences, true);
    // Kept as a caller would keep it while its question is under way. The switch to Firefox moves
    // the generation on, so this number no longer matches.
    const std::uint64_t chromiumQuery = capture.generation;
    capture.retarget(app("firefox"), preferences, true);
    EXPECT_FALSE(capture.accept("chromium.example", chromiumQuery));
    EXPECT_EQ(capture.domain, std::nullopt) << "stays none until the new browser answers";

    EXPECT_TRUE(capture.accept("mozilla.example", capture.generation));
    EXPECT_EQ(capture.domain, "mozilla.example");
    // nullopt replaces "mozilla.example", so a true result means that the answer counted, not that
    // a domain is now held.
    EXPECT_TRUE(capture.accept(std::nullopt, capture.generation)) << "no website is an answer";
    EXPECT_EQ(capture.domain, std::nullopt);

    // Away and back to the same browser: an answer from before the round trip is stale.
    const std::uint64_t firefoxQuery = capture.generation;
    // Firefox to none and none to Firefox are two changes, one step each. Comparing browsers alone
    // would let the late answer in, since the browser is the same before and after.
    capture.retarget(std::nullopt, preferences, true);
    capture.retarget(app("firefox"), preferences, true);
    EXPECT_EQ(capture.generation, firefoxQuery + 2);
    EXPECT_FALSE(capture.accept("late.example", firefoxQuery));

    // A reset forgets the target even when nothing else changed, and moves the generation.
    const std::uint64_t beforeReset = capture.generation;
    capture.reset();
    EXPECT_EQ(capture, (BrowserCapture{std::nullopt, std::nullopt, beforeReset + 1}));
    EXPECT_FALSE(capture.accept("late.example", beforeReset));
    // The number is current this time, yet the answer is refused: accept() needs a target as well
    // as a matching generation.
    EXPECT_FALSE(capture.accept("late.example", capture.generation)) << "no target";
    // A reset with no target left to forget still moves the generation, unlike a retarget to an
    // unchanged target.
    capture.reset();
    EXPECT_EQ(capture.generation, beforeReset + 2);
}

} // namespace
} // namespace ombrel
