/*
 * Checks which front application gets covered during a focus session and when that cover goes
 * away. The helpers bring real PomodoroEngine objects into a wanted phase, and the tests pass them
 * with a block list and a hand-written time to the code under test. The list tests deal with
 * lookup, toggling, JSON and the condition for being active. The gate tests compare the action
 * returned by each call and the application the gate names afterwards. A gate remembers its cover
 * between calls, so the order of calls within a test matters.
 */
#include "BlockList.h"
#include "BlockedApp.h"
#include "PauseGate.h"
#include "PomodoroEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

using Action = PauseGate::Action;

constexpr Date kWall = 800'000'000;
const TimerConfiguration kStandard; // 1500 / 300 / 900

const BlockedApp kChat{"org.example.Chat", "Chat"};
const BlockedApp kVideo{"org.example.Video", "Video"};
// Shared by the tests and const, so a test that toggles works on a copy. The JSON and equality
// tests depend on Chat standing before Video.
const BlockList kList{true, {kChat, kVideo}};

PomodoroEngine running(SessionKind kind)
{
    PomodoroEngine engine;
    engine.start(kind, kStandard, kWall, 10);
    return engine;
}

PomodoroEngine paused(SessionKind kind)
{
    PomodoroEngine engine = running(kind);
    // pause() hands a session back only once the plan is used up. Here 70 - 10 = 60 s have run,
    // less than even the 300 s short break, so every kind ends up paused.
    EXPECT_FALSE(engine.pause(kWall + 60, 70));
    EXPECT_EQ(engine.phase(), TimerPhase::paused);
    return engine;
}

// Drops the names, so the toggle tests compare just which ids remain, their spelling and their
// order.
std::vector<std::string> ids(const BlockList &list)
{
    std::vector<std::string> out;
    for (const BlockedApp &app : list.apps)
        out.push_back(app.id);
    return out;
}

} // namespace

TEST(BlockList, LookupIgnoresCaseAndGivesTheListedEntry)
{
    EXPECT_EQ(kList.app("ORG.EXAMPLE.CHAT"), kChat);
    EXPECT_EQ(kList.app("org.example.video"), kVideo);
    // The whole id has to match; a listed id that is merely a prefix is not enough.
    EXPECT_EQ(kList.app("org.example.Chat2"), std::nullopt);
    EXPECT_EQ(kList.app(""), std::nullopt);

    // The first of two entries that differ only in case is the one found.
    BlockList twice{true, {{"org.example.chat", "first"}, {"ORG.example.Chat", "second"}}};
    EXPECT_EQ(twice.app("Org.Example.Chat")->name, "first");
}

TEST(BlockList, ToggleAppendsOrRemovesEveryCaseVariant)
{
    BlockList list = kList;
    // The id alone decides: the differing name does not keep the entry from being removed.
    list.toggle({"ORG.EXAMPLE.CHAT", "Whatever name"});
    EXPECT_EQ(ids(list), (std::vector<std::string>{"org.example.Video"}));
    // Toggling back on does not restore the old place. The entry goes to the end, with the
    // spelling given in this call.
    list.toggle({"ORG.EXAMPLE.CHAT", "Chat"});
    EXPECT_EQ(ids(list), (std::vector<std::string>{"org.example.Video", "ORG.EXAMPLE.CHAT"}));

    // A stored list may hold one application twice; one toggle removes both, order kept.
    BlockList stored = BlockList::fromJson(json::parse(
        R"({"enabled":true,"apps":[{"id":"org.example.chat","name":"a"},)"
        R"({"id":"org.example.Mail","name":"Mail"},{"id":"ORG.EXAMPLE.CHAT","name":"b"},)"
        R"({"id":"org.example.Video","name":"Video"}]})"));
    stored.toggle(kChat);
    EXPECT_EQ(ids(stored), (std::vector<std::string>{"org.example.Mail", "org.example.Video"}));
}

TEST(BlockList, JsonKeepsOrderAndFailsAsAWhole)
{
    EXPECT_EQ(json::dump(kList.toJson()),
              R"({"enabled":true,"apps":[{"id":"org.example.Chat","name":"Chat"},)"
              R"({"id":"org.example.Video","name":"Video"}]})");
    EXPECT_EQ(BlockList::fromJson(kList.toJson()), kList);
    // Keys may come in any order and unknown ones are ignored. A default list is switched off and
    // empty.
    EXPECT_EQ(BlockList::fromJson(json::parse(R"({"apps":[],"enabled":false,"extra":1})")),
              BlockList{});
    // Each text has one defect: a missing key, a value of the wrong type, or an entry without a
    // name. A bad entry fails the whole read instead of being left out.
    for (const char *text : {R"({"enabled":true})",
                             R"({"apps":[]})",
                             R"({"enabled":"yes","apps":[]})",
                             R"({"enabled":true,"apps":{}})",
                             R"({"enabled":true,"apps":[{"id":"org.example.Chat"}]})"})
        EXPECT_THROW((void)BlockList::fromJson(json::parse(text)), DecodingError) << text;
    EXPECT_NE(kList, (BlockList{true, {kVideo, kChat}}));
    EXPECT_NE(kList, (BlockList{false, {kChat, kVideo}}));
}

TEST(BlockList, ActiveOnlyWhileAFocusSessionRuns)
{
    struct Case
    {
        const char *name;
        BlockList list;
        // Called after SCOPED_TRACE, so a failed expectation inside paused() is reported with the
        // name of its row.
        std::function<PomodoroEngine()> engine;
        bool active;
    };
    // Being active takes an enabled list, at least one entry and a running focus session. Each row
    // after the first breaks one of these; the restored engine does so because it comes back
    // paused.
    const Case cases[] = {
        {"focus running", kList, [] { return running(SessionKind::focus); }, true},
        {"switched off", {false, {kChat}}, [] { return running(SessionKind::focus); }, false},
        {"nothing listed", {true, {}}, [] { return running(SessionKind::focus); }, false},
        {"ready", kList, [] { return PomodoroEngine(); }, false},
        {"focus paused", kList, [] { return paused(SessionKind::focus); }, false},
        {"short break", kList, [] { return running(SessionKind::shortBreak); }, false},
        {"long break", kList, [] { return running(SessionKind::longBreak); }, false},
        {"restored focus session",
         kList,
         [] { return PomodoroEngine(running(SessionKind::focus).snapshot(kWall + 5, 15)); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list.active(c.engine()), c.active);
    }
}

TEST(PauseGate, CoverHoldsThroughTheSettlingTimeOnly)
{
    const PomodoroEngine focus = running(SessionKind::focus);
    struct Step
    {
        const char *front;
        double now;
        Action answer;
        bool covering;
    };
    // The steps share one gate, so each answer builds on the earlier ones. Video at 201 moves the
    // end of the settling time from 201.2 to 202.2, which is why 202 still holds.
    const Step script[] = {
        {"org.example.Editor", 99, Action::none(), false},
        {"ORG.EXAMPLE.CHAT", 100, Action::cover(kChat), true}, // the entry as listed
        {"org.example.Editor", 100.5, Action::hold(), true},
        {"org.example.Editor", 101.19, Action::hold(), true},
        {"org.example.Editor", 101.2, Action::uncover(), false}, // the very end no longer holds
        {"org.example.Editor", 101.3, Action::none(), false},
        // A listed application restarts the settling time, another listed one takes over.
        {"org.example.Chat", 200, Action::cover(kChat), true},
        {"org.example.Video", 201, Action::cover(kVideo), true},
        {"org.example.Editor", 202, Action::hold(), true},
        {"org.example.Editor", 202.2, Action::uncover(), false},
    };
    PauseGate gate;
    EXPECT_EQ(gate.app(), std::nullopt);
    for (const Step &s : script) {
        SCOPED_TRACE(testing::Message() << s.front << " at " << s.now);
        // The last step depends on rounding: in double, 202.2 - 201 falls just below 1.2, while
        // 201 + 1.2 equals 202.2. Comparing the time with start + settling uncovers there;
        // comparing the difference with settling would still hold.
        EXPECT_EQ(gate.front(s.front, kList, focus, s.now), s.answer);
        EXPECT_EQ(gate.app().has_value(), s.covering);
        // After a takeover the gate must name the new application, as with Video at 201, and not
        // the one covered before.
        if (s.answer.kind == Action::Kind::cover) {
            EXPECT_EQ(gate.app(), s.answer.app);
        }
    }
}

TEST(PauseGate, OffOutsideARunningFocusSession)
{
    const std::function<PomodoroEngine()> engines[] = {
        [] { return PomodoroEngine(); },
        [] { return paused(SessionKind::focus); },
        [] { return running(SessionKind::shortBreak); },
        [] { return running(SessionKind::longBreak); },
    };
    // Puts the cover in place that the other engine must then remove. The gate receives the engine
    // with each call, so the two can be swapped in between.
    const PomodoroEngine focus = running(SessionKind::focus);
    for (const auto &make : engines) {
        const PomodoroEngine engine = make();
        SCOPED_TRACE(rawValue(engine.phase()));
        PauseGate gate;
        // Nothing is covered, even a listed application.
        EXPECT_EQ(gate.front("org.example.Chat", kList, engine, 100), Action::none());
        // A cover left from the focus session goes away on the next activation, even of a
        // listed application and within the settling time.
        ASSERT_EQ(gate.front("org.example.Chat", kList, focus, 100), Action::cover(kChat));
        EXPECT_EQ(gate.front("org.example.Chat", kList, engine, 100.1), Action::uncover());
        EXPECT_EQ(gate.app(), std::nullopt);
    }

    // Switching pausing off while covering.
    PauseGate gate;
    ASSERT_EQ(gate.front("org.example.Chat", kList, focus, 100), Action::cover(kChat));
    // With the list enabled, Editor at 100.1 would get hold(), so the uncover() comes from the
    // switched-off list alone.
    EXPECT_EQ(gate.front("org.example.Editor", {false, {kChat, kVideo}}, focus, 100.1),
              Action::uncover());
}

TEST(PauseGate, EndRemovesTheCoverOnce)
{
    const PomodoroEngine focus = running(SessionKind::focus);
    PauseGate gate;
    EXPECT_EQ(gate.end(), Action::none());
    ASSERT_EQ(gate.front("org.example.Video", kList, focus, 100), Action::cover(kVideo));
    EXPECT_EQ(gate.end(), Action::uncover());
    EXPECT_EQ(gate.end(), Action::none());
    // Ending leaves the settling time: an unlisted application finds nothing to hold.
    EXPECT_EQ(gate.front("org.example.Editor", kList, focus, 100.5), Action::none());
    // A new gate would have answered the previous call with none() too, yet the two differ, so
    // equality compares more than the covered application.
    EXPECT_NE(gate, PauseGate());
}

TEST(PauseGate, ActionsCompareByCaseAndApplication)
{
    EXPECT_EQ(Action::cover(kChat), Action::cover(kChat));
    EXPECT_NE(Action::cover(kChat), Action::cover(kVideo));
    // Unlike the lookup in a list, this comparison respects the case of the id.
    EXPECT_NE(Action::cover(kChat), Action::cover({"org.example.chat", "Chat"}));
    EXPECT_NE(Action::hold(), Action::uncover());
    EXPECT_NE(Action::none(), Action::hold());
    // The times 101.19, 101.2 and 202.2 in the settling script are worked out from this value and
    // have to change with it.
    EXPECT_EQ(PauseGate::settling, 1.2);
}
