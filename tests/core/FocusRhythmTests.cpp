#include "BlockedApp.h"
#include "FocusAid.h"
#include "FocusRhythm.h"
#include "SetupStep.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

using namespace ombrel;

TEST(FocusAid, RawTextsInDeclaredOrder)
{
    std::vector<std::string> raw;
    for (FocusAid aid : allFocusAids())
        raw.emplace_back(rawValue(aid));
    EXPECT_EQ(raw, (std::vector<std::string>{"task", "apps", "calm", "timer", "usage"}));
    EXPECT_EQ(focusAidFromRaw("calm"), FocusAid::calm);
    EXPECT_EQ(focusAidFromRaw("Calm"), std::nullopt);
    EXPECT_EQ(focusAidFromRaw(""), std::nullopt);
}

TEST(FocusRhythm, ChoicesOffered)
{
    EXPECT_EQ(std::vector<int>(FocusRhythm::sessions.begin(), FocusRhythm::sessions.end()),
              (std::vector<int>{20, 25, 45, 60}));
    EXPECT_EQ(std::vector<int>(FocusRhythm::dailyChoices.begin(), FocusRhythm::dailyChoices.end()),
              (std::vector<int>{0, 30, 60, 90, 120}));
}

TEST(FocusRhythm, EqualityTakesAidsAsASetAndBlockedInOrder)
{
    BlockedApp chat{"org.example.Chat", "Chat"};
    BlockedApp video{"org.example.Video", "Video"};
    FocusRhythm a{45, 10, 90, {FocusAid::calm, FocusAid::task}, {chat, video}};
    FocusRhythm b{45, 10, 90, {FocusAid::task, FocusAid::calm, FocusAid::task}, {chat, video}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.aids.size(), 2u);

    FocusRhythm reordered = a;
    reordered.blocked = {video, chat};
    EXPECT_NE(a, reordered);
    FocusRhythm otherDaily = a;
    otherDaily.daily = 0;
    EXPECT_NE(a, otherDaily);
}

TEST(BlockedApp, EqualityIsExactAndJsonHasIdAndName)
{
    BlockedApp app{"org.example.Chat", "Chat"};
    EXPECT_NE(app, (BlockedApp{"org.example.chat", "Chat"}));
    EXPECT_NE(app, (BlockedApp{"org.example.Chat", "chat"}));
    std::unordered_set<BlockedApp> set{app, app, BlockedApp{"org.example.chat", "Chat"}};
    EXPECT_EQ(set.size(), 2u);

    EXPECT_EQ(json::dump(app.toJson()), R"({"id":"org.example.Chat","name":"Chat"})");
    EXPECT_EQ(BlockedApp::fromJson(json::parse(R"({"name":"Chat","id":"org.example.Chat","x":1})")),
              app);
    for (const char *text : {R"({"id":"org.example.Chat"})",
                             R"({"name":"Chat"})",
                             R"({"id":1,"name":"Chat"})",
                             R"("org.example.Chat")"})
        EXPECT_THROW((void)BlockedApp::fromJson(json::parse(text)), DecodingError) << text;
}

TEST(SetupStep, RawValuesAndRoutes)
{
    for (int raw = 0; raw <= 6; ++raw)
        EXPECT_EQ(rawValue(*setupStepFromRaw(raw)), raw);
    EXPECT_EQ(setupStepFromRaw(-1), std::nullopt);
    EXPECT_EQ(setupStepFromRaw(7), std::nullopt);

    using S = SetupStep;
    struct Case
    {
        std::set<FocusAid> aids;
        std::vector<SetupStep> route;
    };
    const Case cases[] = {
        {{}, {S::welcome, S::aids, S::session, S::day, S::review}},
        {{FocusAid::usage}, {S::welcome, S::aids, S::day, S::privacy, S::review}},
        {{FocusAid::task, FocusAid::calm}, {S::welcome, S::aids, S::day, S::review}},
        {{FocusAid::apps, FocusAid::timer},
         {S::welcome, S::aids, S::apps, S::session, S::day, S::review}},
        {{FocusAid::task, FocusAid::apps, FocusAid::calm, FocusAid::timer, FocusAid::usage},
         {S::welcome, S::aids, S::apps, S::session, S::day, S::privacy, S::review}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.aids.size());
        EXPECT_EQ(setupRoute(c.aids), c.route);
    }
}
