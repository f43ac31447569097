/*
 * Checks the path from the state file to the widget's dated entries: TimerProvider::entryFrom
 * reads a file into one entry, and TimerProvider::timeline spreads that entry over five-minute
 * steps up to the deadline. The timeline tests build entries in memory around a fixed date, while
 * the fixture's tests write bytes to a temporary file and read them back. The test of previews
 * goes through TimerWidgetExtension instead, with XDG_RUNTIME_DIR set to a temporary folder and
 * dates taken from the real clock.
 */
#include "OmbrelWidgets.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "TimerProvider.h"
#include "WidgetExtension.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace ombrel {
namespace {

// Dates count seconds from 2001-01-01 00:00 UTC: 9131 days of 86400 s plus 10 hours make
// 788954400.
constexpr Date kNow = 788954400; // 2026-01-01 10:00:00 UTC

// Only the deadline varies. The remaining time stays at 1500 even for a deadline 200 s away, so
// the differing dates expected below can come only from the deadline.
TimerDisplay running(std::optional<Date> deadline)
{
    return TimerDisplay{"Focus", 1500, 1500, deadline, false, Appearance::system};
}

struct TimelineCase
{
    const char *name;
    std::optional<TimerDisplay> state;
    std::vector<Date> dates; // relative to kNow
};

TEST(TimerTimeline, OneEntryEveryFiveMinutesThenTheDeadline)
{
    const double inf = std::numeric_limits<double>::infinity();
    const TimerDisplay paused{"Focus", 1500, 754, std::nullopt, true, Appearance::dark};
    const TimerDisplay ready{"Short break", 300, 300, std::nullopt, false, Appearance::light};
    // Steps lie 300 s apart and stop before the deadline, which gets an entry of its own: 750 s
    // gives 0, 300, 600 and 750. A deadline that falls on a step, such as 600, must not appear
    // twice, and one that is absent, past, now or infinite leaves the single entry at 0.
    const TimelineCase cases[] = {
        {"no state", std::nullopt, {0}},
        {"paused", paused, {0}},
        {"ready", ready, {0}},
        {"deadline passed", running(kNow - 30), {0}},
        {"deadline now", running(kNow), {0}},
        {"200 s ahead", running(kNow + 200), {0, 200}},
        {"exactly 600 s ahead", running(kNow + 600), {0, 300, 600}},
        {"12:30 ahead", running(kNow + 750), {0, 300, 600, 750}},
        {"just past a step", running(kNow + 300.5), {0, 300, 300.5}},
        {"infinite deadline", running(inf), {0}},
    };
    for (const TimelineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TimerTimeline timeline = TimerProvider::timeline(TimerEntry{kNow, c.state});
        EXPECT_EQ(timeline.policy, TimerTimeline::ReloadPolicy::never);
        // Fatal on a mismatch, since the loop below indexes the entries by the expected count.
        ASSERT_EQ(timeline.entries.size(), c.dates.size());
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            EXPECT_DOUBLE_EQ(timeline.entries[i].date, kNow + c.dates[i]) << "entry " << i;
            EXPECT_EQ(timeline.entries[i].state, c.state) << "entry " << i;
        }
    }
}

TEST(TimerTimeline, AFarDeadlineIsCappedAtADayOfEntries)
{
    // Uncapped, 1e7 s would take over 33,000 steps. Beside the two larger values kNow is lost in
    // rounding, and max plus kNow is still max, so these deadlines stay finite and are not the
    // infinite case above.
    for (const double ahead : {1e7, 1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(ahead);
        const TimerTimeline timeline =
            TimerProvider::timeline(TimerEntry{kNow, running(kNow + ahead)});
        ASSERT_EQ(timeline.entries.size(), TimerProvider::kMaximumEntries);
        EXPECT_DOUBLE_EQ(timeline.entries[286].date, kNow + 286 * 300.0);
        // The deadline keeps the last place, so the face still ends there.
        EXPECT_DOUBLE_EQ(timeline.entries.back().date, kNow + ahead);
    }
    // A day is exactly the cap: nothing is lost below it.
    const TimerTimeline day = TimerProvider::timeline(TimerEntry{kNow, running(kNow + 86100)});
    // 86100 is 287 times 300, so indexes 0 to 286 hold the steps from 0 to 85800 and the deadline
    // takes the 288th place.
    EXPECT_EQ(day.entries.size(), 288u);
    EXPECT_DOUBLE_EQ(day.entries[286].date, kNow + 85800);
}

// The state file as the widget finds it in the shared container.
class TimerProviderFile : public ::testing::Test
{
protected:
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // entry() reads them. Opening the file again replaces what an earlier case wrote.
    void write(const std::string &bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    [[nodiscard]] TimerEntry entry() const { return TimerProvider::entryFrom(file, kNow); }

    test::TemporaryFolder folder{test::TemporaryFolder::defaultBase()};
    // Built from folder, so it must be declared after it. The file does not exist until write() is
    // called.
    std::filesystem::path file = folder.path() / "timer.json";
};

TEST_F(TimerProviderFile, NoContainerOrNoFileGivesAnEntryWithoutState)
{
    EXPECT_EQ(TimerProvider::entryFrom(std::nullopt, kNow), (TimerEntry{kNow, std::nullopt}));
    EXPECT_EQ(entry(), (TimerEntry{kNow, std::nullopt}));
    EXPECT_EQ(TimerProvider::timeline(entry()).entries.size(), 1u);
}

TEST_F(TimerProviderFile, ReadsTheStateTheApplicationWrote)
{
    const TimerDisplay state = running(kNow + 1200);
    write(state.toJson().dump());
    EXPECT_EQ(entry(), (TimerEntry{kNow, state}));
}

TEST_F(TimerProviderFile, AnythingButAWholeFiniteStateGivesNoState)
{
    // The size case is well-formed JSON with a title of 71680 characters, so its length is what
    // has it refused. 1e400 and 1e999 lie beyond the largest double, about 1.8e308.
    const struct
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"not JSON", "{\"title\": \"Focus\", "},
        {"empty", ""},
        {"a list", "[1, 2]"},
        {"missing key", R"({"title":"Focus","duration":1500,"remaining":900})"},
        {"wrong type", R"({"title":"Focus","duration":"1500","remaining":900,"paused":false})"},
        {"unknown appearance",
         R"({"title":"Focus","duration":1500,"remaining":900,"paused":false,"appearance":"sepia"})"},
        {"infinite deadline",
         R"({"title":"Focus","duration":1500,"remaining":900,"paused":false,"deadline":1e400})"},
        {"infinite duration",
         R"({"title":"Focus","duration":1e999,"remaining":900,"paused":true})"},
        {"minus infinity left",
         R"({"title":"Focus","duration":1500,"remaining":-1e999,"paused":true})"},
        {"over the size cap",
         R"({"title":")" + std::string(70 * 1024, 'a') +
             R"(","duration":1500,"remaining":900,"paused":true})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        const TimerEntry read = entry();
        EXPECT_EQ(read.date, kNow);
        EXPECT_FALSE(read.state.has_value());
        EXPECT_EQ(TimerProvider::timeline(read).entries.size(), 1u);
    }
}

TEST(TimerProvider, PreviewsAndPlaceholdersShowTheSampleWhateverTheFileHolds)
{
    test::TemporaryFolder runtime{test::TemporaryFolder::defaultBase()};
    const test::ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path().string());
    const TimerDisplay sample{"Focus", 1500, 900, std::nullopt, false, std::nullopt};
    EXPECT_EQ(TimerProvider::sample(), sample);

    TimerWidgetExtension widget;
    int calls = 0;
    TimerEntry snapshot;
    // Counts the calls as well as keeping the entry, so that a completion called twice or not at
    // all shows up in the checks below.
    const auto take = [&](const TimerEntry &e) {
        ++calls;
        snapshot = e;
    };

    // No file yet: the real snapshot and timeline have no state.
    widget.getSnapshot(WidgetContext{false}, take);
    EXPECT_EQ(calls, 1) << "handed over once, before the call returns";
    EXPECT_FALSE(snapshot.state.has_value());

    // The extension reads the real clock, so this deadline starts from dateNow(), not kNow. At 120
    // s it is nearer than one five-minute step, which gives the timeline below just two entries.
    const TimerDisplay written{"Reading", 600, 120, dateNow() + 120, false, Appearance::dark};
    std::filesystem::create_directory(runtime.path() / TimerDisplay::kContainerName);
    std::ofstream(runtime.path() / TimerDisplay::kContainerName / TimerDisplay::kFileName)
        << written.toJson().dump();

    widget.getSnapshot(WidgetContext{true}, take);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(snapshot.state, sample);
    EXPECT_NEAR(snapshot.date, dateNow(), 5);
    EXPECT_EQ(widget.placeholder().state, sample);

    widget.getSnapshot(WidgetContext{false}, take);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(snapshot.state, written);
    widget.getTimeline(WidgetContext{false}, [&](const TimerTimeline &timeline) {
        ++calls;
        ASSERT_EQ(timeline.entries.size(), 2u);
        EXPECT_EQ(timeline.entries.back().date, *written.deadline);
    });
    // Shows that the timeline callback ran; without this the expectations inside it could be
    // skipped unnoticed.
    EXPECT_EQ(calls, 4);
}

TEST(OmbrelWidgets, TheConfigurationThatHostsAreGiven)
{
    const WidgetConfiguration configuration = OmbrelWidgets::body();
    EXPECT_EQ(configuration.kind, u"org.ombrel.timer");
    EXPECT_EQ(configuration.displayName, u"Tarvel Focus");
    EXPECT_EQ(configuration.description, u"Keep your interval and the mountain in sight.");
    EXPECT_EQ(configuration.supportedFamilies,
              (std::vector{WidgetFamily::systemSmall, WidgetFamily::systemMedium}));
    EXPECT_TRUE(configuration.contentMarginsDisabled);
}

} // namespace
} // namespace ombrel
