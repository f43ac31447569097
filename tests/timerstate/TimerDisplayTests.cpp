/*
 * Pins down the timer state as it is written to JSON, read back and shown: exact text, refused
 * input, derived seconds and progress, equality of appearance, clock text and file reading. Three
 * sample states, running, paused and ready, supply much of the input, and only the running one has
 * a deadline. Failure is reported differently by layer: toJson and fromJson throw, while read
 * answers bad input with an empty optional. The table tests pass a row's name or input to
 * SCOPED_TRACE so that a failure tells which row it was.
 */
#include "TimerDisplay.h"

#include "Error.h"
#include "FileContents.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace ombrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// 2026-01-01 10:00:00 UTC, in seconds since 2001.
constexpr Date kTen = 788954400.0;

// Half a second into a 25-minute session: remaining and deadline agree when looked at from kTen.
TimerDisplay running()
{
    return {"Focus", 1500, 1499.5, kTen + 1499.5, false, Appearance::dark};
}
// Has no deadline, so the stored remaining time is what counts. 842.25, like the other fractions
// here, is exact in binary and survives the trip through text unchanged.
TimerDisplay paused()
{
    return {"Focus", 1500, 842.25, std::nullopt, true, Appearance::light};
}
TimerDisplay ready()
{
    return {"Short break", 300, 300, std::nullopt, false, Appearance::system};
}

TEST(TimerDisplay, WritesEachStateCompactlyWithOnlyThePresentKeys)
{
    struct Case
    {
        const char *name;
        TimerDisplay state;
        const char *json;
    } cases[] = {
        {"running",
         running(),
         R"({"title":"Focus","duration":1500.0,"remaining":1499.5,"deadline":788955899.5,)"
         R"("paused":false,"appearance":"dark"})"},
        {"paused",
         paused(),
         R"({"title":"Focus","duration":1500.0,"remaining":842.25,"paused":true,)"
         R"("appearance":"light"})"},
        {"ready",
         ready(),
         R"({"title":"Short break","duration":300.0,"remaining":300.0,"paused":false,)"
         R"("appearance":"system"})"},
        {"sample without appearance",
         TimerDisplay{"Focus", 1500, 1500, std::nullopt, false, std::nullopt},
         R"({"title":"Focus","duration":1500.0,"remaining":1500.0,"paused":false})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole strings also fixes the key order and the ".0" on whole numbers, not just
        // the values.
        EXPECT_EQ(json::dump(c.state.toJson()), c.json);
        EXPECT_EQ(TimerDisplay::fromJson(json::parse(c.json)), c.state);
    }
}

TEST(TimerDisplay, DeadlineIsSecondsSinceTheStartOf2001)
{
    TimerDisplay state = running();
    state.deadline = 0.25; // 2001-01-01 00:00:00.25 UTC
    EXPECT_EQ(state.toJson()["deadline"], 0.25);
    // 1970-01-01 reads back as the negative offset between the two epochs.
    const TimerDisplay decoded = TimerDisplay::fromJson(json::parse(
        R"({"title":"Focus","duration":1500,"remaining":10,"deadline":-978307200,"paused":false})"));
    // The offset is 11323 days of 86400 seconds, 978307200 in all, so deadlines before 2001 are
    // accepted as negative numbers.
    EXPECT_EQ(decoded.deadline, -kSecondsFrom1970To2001);
}

TEST(TimerDisplay, ReadsKeysInAnyOrderIgnoringUnknownOnesAndNulls)
{
    // A null deadline or appearance counts as an absent key, and whole numbers are accepted where
    // the fields are doubles.
    const TimerDisplay decoded = TimerDisplay::fromJson(json::parse(
        R"({"paused":true,"extra":[1,2],"remaining":5,"deadline":null,"appearance":null,)"
        R"("duration":60,"title":"Long break"})"));
    EXPECT_EQ(decoded, (TimerDisplay{"Long break", 60, 5, std::nullopt, true, std::nullopt}));
}

TEST(TimerDisplay, RefusesMissingKeysWrongTypesAndUnknownAppearances)
{
    // Each entry has one defect. The first four each lack a required key; the next ones show that
    // true is no number, 0 is no boolean and "Dark" is not "dark". An optional key may be absent,
    // but with a wrong type it is refused.
    const char *bad[] = {
        R"({"duration":1,"remaining":1,"paused":false})",
        R"({"title":"Focus","remaining":1,"paused":false})",
        R"({"title":"Focus","duration":1,"paused":false})",
        R"({"title":"Focus","duration":1,"remaining":1})",
        R"({"title":"Focus","duration":true,"remaining":1,"paused":false})",
        R"({"title":"Focus","duration":"1500","remaining":1,"paused":false})",
        R"({"title":3,"duration":1,"remaining":1,"paused":false})",
        R"({"title":"Focus","duration":1,"remaining":1,"paused":0})",
        R"({"title":"Focus","duration":1,"remaining":1,"paused":false,"deadline":"soon"})",
        R"({"title":"Focus","duration":1,"remaining":1,"paused":false,"appearance":"Dark"})",
        R"({"title":"Focus","duration":1,"remaining":1,"paused":false,"appearance":"auto"})",
        R"({"title":"Focus","duration":1,"remaining":1,"paused":false,"appearance":1})",
        R"(["Focus",1,1,false])",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)TimerDisplay::fromJson(json::parse(text)), DecodingError);
    }
}

TEST(TimerDisplay, RefusesToWriteNumbersThatCannotBeReadBack)
{
    // JSON has no notation for these values, so writing has to fail. The state is built anew
    // between the two checks so that each field is tested alone.
    for (double value : {kNaN, kInfinity, -kInfinity}) {
        TimerDisplay state = running();
        state.remaining = value;
        EXPECT_THROW((void)state.toJson(), EncodingError);
        state = running();
        state.deadline = value;
        EXPECT_THROW((void)state.toJson(), EncodingError);
    }
}

TEST(TimerDisplay, SecondsAndProgressStayWithinTheSession)
{
    // With a deadline, the time left is deadline minus now, capped to 0 and the duration: 1499.5 -
    // 499.5 gives 1000, and with the clock 600 seconds back 2099.5 is cut to 1500. Progress is one
    // minus the time left over the duration, where a duration under a second divides as 1, so 0.5
    // left of 0.5 gives 0.5. A NaN in any of the inputs yields 0 seconds and progress 1.
    struct Case
    {
        const char *name;
        TimerDisplay state;
        Date at;
        double seconds;
        double progress;
    } cases[] = {
        {"running, by the deadline", running(), kTen + 499.5, 1000, 1 - 1000.0 / 1500},
        {"running, after the deadline", running(), kTen + 2000, 0, 1},
        {"clock moved back", running(), kTen - 600, 1500, 0},
        {"paused shows remaining", paused(), kTen + 1e6, 842.25, 1 - 842.25 / 1500},
        {"ready", ready(), kTen, 300, 0},
        {"zero duration", {"Focus", 0, 0, std::nullopt, false, {}}, kTen, 0, 1},
        {"short duration counts as a second", {"Focus", 0.5, 0.5, {}, false, {}}, kTen, 0.5, 0.5},
        {"negative remaining", {"Focus", 60, -5, {}, false, {}}, kTen, 0, 1},
        {"not-a-number remaining", {"Focus", 60, kNaN, {}, false, {}}, kTen, 0, 1},
        {"not-a-number duration", {"Focus", kNaN, 30, {}, false, {}}, kTen, 0, 1},
        {"not-a-number deadline", {"Focus", 60, 30, kNaN, false, {}}, kTen, 0, 1},
        {"endless", {"Focus", kInfinity, kInfinity, {}, false, {}}, kTen, kInfinity, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Seconds are compared exactly, which also works for infinity; progress comes from a
        // division and gets a small rounding tolerance.
        EXPECT_EQ(c.state.seconds(c.at), c.seconds);
        EXPECT_DOUBLE_EQ(c.state.progress(c.at), c.progress);
    }
}

TEST(TimerDisplay, MatchesWhatWouldLookTheSame)
{
    const TimerDisplay base = running();
    // Copies base and applies one change to the copy, so a row differs from base only in what its
    // lambda touches.
    const auto with = [&](auto change) {
        TimerDisplay other = base;
        change(other);
        return other;
    };
    // Deadlines match when less than one second apart in either direction; exactly 1.0 is already
    // too far. The 0.7 row also alters remaining and still matches, so that field does not count
    // while both states have a deadline.
    struct Case
    {
        const char *name;
        TimerDisplay candidate;
        bool matches;
    } cases[] = {
        {"identical", base, true},
        {"deadline 0.7 s later, other remaining",
         with([](TimerDisplay &d) { d.deadline = *d.deadline + 0.7, d.remaining = 1498.6; }),
         true},
        {"deadline 0.99 s earlier", with([](TimerDisplay &d) { *d.deadline -= 0.99; }), true},
        {"deadline 1 s later", with([](TimerDisplay &d) { *d.deadline += 1.0; }), false},
        {"other title", with([](TimerDisplay &d) { d.title = "Long break"; }), false},
        {"other duration", with([](TimerDisplay &d) { d.duration = 1501; }), false},
        {"paused", with([](TimerDisplay &d) { d.paused = true; }), false},
        {"other appearance",
         with([](TimerDisplay &d) { d.appearance = Appearance::light; }),
         false},
        {"appearance absent", with([](TimerDisplay &d) { d.appearance.reset(); }), false},
        {"no deadline", with([](TimerDisplay &d) { d.deadline.reset(); }), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Checked both ways round, since the answer must not depend on which state is asked.
        EXPECT_EQ(c.candidate.matches(base), c.matches);
        EXPECT_EQ(base.matches(c.candidate), c.matches);
    }

    // Without deadlines the frozen time is compared exactly.
    const TimerDisplay frozen = paused();
    TimerDisplay nudged = frozen;
    nudged.remaining += 0.001;
    EXPECT_TRUE(frozen.matches(paused()));
    EXPECT_FALSE(nudged.matches(frozen));
}

TEST(TimerDisplay, PublishingASecondLaterMatchesTheRunningState)
{
    // Written at 10:00:00.2 to end at 10:25:00.2; a second look at 10:00:01.1 ends at 10:25:00.9.
    const TimerDisplay first{"Focus", 1500, 1500, kTen + 1500.2, false, Appearance::system};
    const TimerDisplay second{"Focus", 1500, 1499.3, kTen + 1500.9, false, Appearance::system};
    // The deadlines are 0.7 seconds apart, within the tolerance, so the differing remaining times
    // do not matter.
    EXPECT_TRUE(second.matches(first));
}

TEST(ClockText, RoundsUpAndNeverOverflows)
{
    // Fractions round up to a whole second before the split: 59.5 becomes 60 and shows as 01:00,
    // so 00:00 appears only when nothing is left. Minutes do not roll over into hours, and the
    // text stops at 99999:59, which is 5999999 seconds. Negative values and NaN show as zero.
    struct Case
    {
        double seconds;
        const char *text;
    } cases[] = {
        {1499.2, "25:00"},
        {1500, "25:00"},
        {0, "00:00"},
        {0.01, "00:01"},
        {59.5, "01:00"},
        {7200, "120:00"},
        {-3, "00:00"},
        {kNaN, "00:00"},
        {-kInfinity, "00:00"},
        {kInfinity, "99999:59"},
        {1e300, "99999:59"},
        {99999.0 * 60 + 59, "99999:59"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(clockText(c.seconds), c.text);
    }
}

class TimerDisplayFile : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;

    std::filesystem::path write(const std::string &bytes)
    {
        const std::filesystem::path file = folder.path() / "timer.json";
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the path is returned. A second call replaces the earlier content.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

TEST_F(TimerDisplayFile, ReadsWhatWasWritten)
{
    EXPECT_EQ(TimerDisplay::read(write(json::dump(running().toJson()))), running());
}

TEST_F(TimerDisplayFile, AnythingOddMeansNoState)
{
    // In turn: no file, a folder, an empty file, JSON cut off midway, and valid JSON without the
    // required keys. None of them may throw, although fromJson does for the last kind.
    EXPECT_EQ(TimerDisplay::read(folder.path() / "missing.json"), std::nullopt);
    EXPECT_EQ(TimerDisplay::read(folder.path()), std::nullopt);
    EXPECT_EQ(TimerDisplay::read(write("")), std::nullopt);
    EXPECT_EQ(TimerDisplay::read(write(R"({"title":"Focus")")), std::nullopt);
    EXPECT_EQ(TimerDisplay::read(write(R"({"title":"Focus","paused":false})")), std::nullopt);
    // A state padded out past the size limit is refused unread.
    std::string padded = json::dump(ready().toJson());
    // Inserted just before the closing brace, so the text stays valid JSON with one unknown key,
    // which decoding would ignore; size is the only ground left for refusing it.
    padded.insert(padded.size() - 1, ",\"pad\":\"" + std::string(70 * 1024, 'x') + "\"");
    EXPECT_EQ(TimerDisplay::read(write(padded)), std::nullopt);
}

TEST(TimerDisplayLocation, IsTheSharedFolderOfTheRuntimeFolder)
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // Stops the test before a path is built from a null pointer. With /run/user/1000 the expected
    // file is /run/user/1000/group.org.ombrel.shared/timer.json.
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(TimerDisplay::file(),
              std::filesystem::path(runtime) / "group.org.ombrel.shared" / "timer.json");
}

} // namespace
} // namespace ombrel
