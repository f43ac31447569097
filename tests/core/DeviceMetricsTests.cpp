/*
 * Checks DeviceMetrics, which holds two lists of time spans, active and focus, and gives the total
 * seconds of each. Values come from recorded history and sessions, from combining several devices,
 * or from JSON. The first two ways sort, merge and clip the spans to a range, whereas decoding
 * keeps a list just as it arrived. The totals and the combining step therefore have to cope with
 * reversed or overlapping spans. The helpers express instants as hours from one fixed midnight, so
 * expected spans can be read as clock times.
 */
#include "DeviceMetrics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

constexpr double kHour = 3600;
// 2026-03-14T00:00:00Z.
constexpr Date kDay = 795139200.0;

// Hours may be fractional, negative or above 24: -3 is 21:00 on the day before and 26 is 02:00 on
// the day after.
Date at(double hours)
{
    return kDay + hours * kHour;
}

// Used here for spans whose end is not before their start; reversed ones go through raw.
TimeSpan span(double fromHours, double toHours)
{
    return TimeSpan(at(fromHours), at(toHours));
}

// A span set directly, as a decoded snapshot may hold it (possibly reversed).
TimeSpan raw(double fromHours, double toHours)
{
    // Assigning the two fields one by one keeps the values as given, without passing them to the
    // two-argument constructor.
    TimeSpan s;
    s.start = at(fromHours);
    s.end = at(toHours);
    return s;
}

// The one string fills both identifying texts, so an app rule with the same string matches the
// interval. There is no domain, and the id is random because no expectation depends on it.
ActivityInterval activity(const char *bundle, double fromHours, double toHours)
{
    return {Uuid::random(), {bundle, bundle, std::nullopt}, span(fromHours, toHours)};
}

// The session starts with its first segment, or at midnight when it has none. An open session has
// no end and is not completed; a closed one ends with its last segment.
FocusSession session(SessionKind kind, std::vector<TimeSpan> segments, bool open = false)
{
    Date start = segments.empty() ? at(0) : segments.front().start;
    std::optional<Date> end;
    if (!open)
        end = segments.empty() ? start : segments.back().end;
    // The start and the end must be read from the segments before this line moves them away.
    return FocusSession(Uuid::random(), kind, start, 1500, std::move(segments), end, !open);
}

} // namespace

TEST(DeviceMetrics, BuiltFromHistoryInsideTheRange)
{
    std::vector<TrackingRule> rules = {
        TrackingRule(
            Uuid::random(), TrackingRule::Kind::app, "games", ActivityCategory::other, true),
        TrackingRule(
            Uuid::random(), TrackingRule::Kind::app, "editor", ActivityCategory::work, false),
    };
    // Inside 9 to 17 the first two rows join to 9 to 10, the excluded games and the row of zero
    // length vanish, 12 to 13 absorbs 12.5 to 12.75, and 16 to 18 is cut at 17. The rows are not
    // in time order, so the expected list also shows the sorting.
    std::vector<ActivityInterval> history = {
        activity("editor", 8, 9.5),   // reaches before the range
        activity("browser", 9.5, 10), // touches the previous one
        activity("games", 10, 11),    // excluded
        activity("editor", 10.5, 10.5),
        activity("browser", 16, 18), // reaches past the range
        activity("editor", 12, 13),
        activity("browser", 12.5, 12.75),
    };
    // 9 to 9.5 and 9.25 to 9.6 merge to 9 to 9.6, and the breaks are left out. With 9.75 to 10 and
    // 16.5 to 17 that makes 0.6 + 0.25 + 0.5 = 1.35 hours.
    std::vector<FocusSession> sessions = {
        session(SessionKind::focus, {span(9, 9.5), span(9.75, 10)}),
        session(SessionKind::shortBreak, {span(10, 10.25)}),
        session(SessionKind::longBreak, {span(13, 14)}),
        // Still running: its closed segments count, one overlapping another session's.
        session(SessionKind::focus, {span(9.25, 9.6), span(16.5, 18)}, true),
    };
    DeviceMetrics m(history, sessions, rules, {at(9), at(17)});

    EXPECT_EQ(m.active, (std::vector<TimeSpan>{span(9, 10), span(12, 13), span(16, 17)}));
    EXPECT_EQ(m.activeSeconds(), 3 * kHour);
    EXPECT_EQ(m.focus, (std::vector<TimeSpan>{span(9, 9.6), span(9.75, 10), span(16.5, 17)}));
    // Values such as 9.6 and 1.35 have no exact binary form, so this total is compared with a
    // small tolerance.
    EXPECT_DOUBLE_EQ(m.focusSeconds(), 1.35 * kHour);

    // Nothing recorded: two empty lists and two empty arrays on the wire.
    DeviceMetrics none({}, {}, rules, {at(9), at(17)});
    EXPECT_EQ(none, DeviceMetrics{});
    EXPECT_EQ(json::dump(none.toJson()), "{\"active\":[],\"focus\":[]}");
    // A range that is not a real stretch of time keeps nothing.
    EXPECT_EQ(
        DeviceMetrics(history, sessions, rules, {at(9), std::numeric_limits<double>::infinity()}),
        DeviceMetrics{});
}

TEST(DeviceMetrics, CombinedCountsSharedTimeOnce)
{
    // The first list is the active time, the second the focus time. The active spans overlap from
    // 9.5 to 10, so together they give 5400 seconds and not 7200.
    DeviceMetrics laptop{{span(9, 10)}, {span(9, 9.5)}};
    DeviceMetrics desktop{{span(9.5, 10.5)}, {span(9.25, 9.75)}};
    DeviceMetrics all = DeviceMetrics::combined({laptop, desktop}, {at(0), at(24)});

    EXPECT_EQ(all.active, (std::vector<TimeSpan>{span(9, 10.5)}));
    EXPECT_EQ(all.activeSeconds(), 5400);
    EXPECT_EQ(all.focus, (std::vector<TimeSpan>{span(9, 9.75)}));
    EXPECT_EQ(all.focusSeconds(), 2700);
}

TEST(DeviceMetrics, CombinedSetsRightAPeersDisorderedSnapshot)
{
    // A peer's lists as received: unsorted, overlapping, touching, reversed, empty, and
    // reaching past the window on both sides.
    DeviceMetrics peer{{raw(20, 26),
                        raw(13, 14),
                        raw(-3, 1),
                        raw(12, 13.5),
                        raw(16, 15),
                        raw(17, 17),
                        raw(25, 30),
                        raw(14, 15)},
                       {raw(-10, -9), raw(2, 3), raw(2.5, 2.75)}};
    DeviceMetrics own{{span(0.5, 2)}, {}};
    // Active time: -3 to 1 is cut to start at 0 and joins the own 0.5 to 2; 12 to 13.5, 13 to 14
    // and 14 to 15 become 12 to 15; 20 to 26 is cut at 24. The reversed span, the empty one and 25
    // to 30 disappear, which leaves 2 + 3 + 4 = 9 hours.
    DeviceMetrics all = DeviceMetrics::combined({peer, own}, {at(0), at(24)});

    EXPECT_EQ(all.active, (std::vector<TimeSpan>{span(0, 2), span(12, 15), span(20, 24)}));
    EXPECT_EQ(all.activeSeconds(), 9 * kHour);
    EXPECT_EQ(all.focus, (std::vector<TimeSpan>{span(2, 3)}));
    EXPECT_EQ(all.focusSeconds(), kHour);
    for (const TimeSpan &s : all.active) {
        EXPECT_GE(s.start, at(0));
        EXPECT_LE(s.end, at(24));
    }
}

TEST(DeviceMetrics, CombinedOfNothingIsEmpty)
{
    DeviceMetrics none = DeviceMetrics::combined({}, {at(0), at(24)});
    EXPECT_TRUE(none.active.empty());
    EXPECT_TRUE(none.focus.empty());
    EXPECT_EQ(none.activeSeconds(), 0);
    EXPECT_EQ(none.focusSeconds(), 0);

    // A window that is not a real stretch of time lets nothing through.
    DeviceMetrics some{{span(1, 2)}, {span(1, 2)}};
    // Comparisons with NaN are false, so a plain check for "end before start" would not catch such
    // a window. Each end is tried in turn.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DeviceMetrics::combined({some}, {nan, at(24)}), DeviceMetrics{});
    EXPECT_EQ(DeviceMetrics::combined({some}, {at(0), nan}), DeviceMetrics{});
}

// A reversed span counts as zero: 5 to 4 takes nothing off the hour from 1 to 2. This matters for
// decoded values, which may hold such spans.
TEST(DeviceMetrics, SumsNeverGoNegative)
{
    DeviceMetrics received{{raw(5, 4), raw(1, 2)}, {raw(3, 1)}};
    EXPECT_EQ(received.activeSeconds(), kHour);
    EXPECT_EQ(received.focusSeconds(), 0);
}

// Fixes the exact text: active before focus, start before end, and whole numbers written with
// ".0". Quarter and half seconds are exact in binary, so decoding the text gives back an equal
// value.
TEST(DeviceMetrics, JsonUsesMillisecondsSince1970InFieldOrder)
{
    // 2026-03-14T09:00:00.25Z is 1773478800250 ms after 1970.
    DeviceMetrics m{{TimeSpan(at(9) + 0.25, at(10)), TimeSpan(at(11), at(11) + 0.5)},
                    {TimeSpan(at(9) + 0.25, at(9.5))}};
    std::string text = json::dump(m.toJson());
    EXPECT_EQ(text,
              "{\"active\":[{\"start\":1773478800250.0,\"end\":1773482400000.0},"
              "{\"start\":1773486000000.0,\"end\":1773486000500.0}],"
              "\"focus\":[{\"start\":1773478800250.0,\"end\":1773480600000.0}]}");
    EXPECT_EQ(DeviceMetrics::fromJson(json::parse(text)), m);

    // The seconds-since-2001 form is available too.
    EXPECT_EQ(DeviceMetrics::fromJson(m.toJson(json::DateCoding::secondsSince2001),
                                      json::DateCoding::secondsSince2001),
              m);
}

TEST(DeviceMetrics, DecodingKeepsListsAsReceivedAndIgnoresOtherKeys)
{
    // The keys come in another order, with "device" and "k" as extras, and the active spans are
    // neither sorted nor merged. Numbers are milliseconds since 1970 and may have a fraction:
    // 2000.5 becomes 2.0005 seconds.
    DeviceMetrics m = DeviceMetrics::fromJson(json::parse(
        "{\"focus\":[{\"end\":1000,\"start\":2000.5}],\"device\":\"x\","
        "\"active\":[{\"start\":5000,\"end\":6000},{\"start\":1000,\"end\":7000,\"k\":1}]}"));
    ASSERT_EQ(m.active.size(), 2u);
    EXPECT_EQ(m.active[0].start, 5 - kSecondsFrom1970To2001);
    EXPECT_EQ(m.active[1].end, 7 - kSecondsFrom1970To2001);
    ASSERT_EQ(m.focus.size(), 1u);
    EXPECT_EQ(m.focus[0].start, 2.0005 - kSecondsFrom1970To2001);
    EXPECT_EQ(m.focus[0].end, 1 - kSecondsFrom1970To2001); // reversed, kept
}

TEST(DeviceMetrics, DecodingIsStrict)
{
    // Both lists must be present and be arrays of objects with a numeric start and end. The last
    // rows lie one millisecond outside the accepted stretch at either side, or far beyond it.
    const char *texts[] = {
        "[]",
        "{\"active\":[]}",
        "{\"focus\":[]}",
        "{\"active\":null,\"focus\":[]}",
        "{\"active\":{},\"focus\":[]}",
        "{\"active\":[1],\"focus\":[]}",
        "{\"active\":[{\"start\":1}],\"focus\":[]}",
        "{\"active\":[],\"focus\":[{\"start\":\"1\",\"end\":2}]}",
        "{\"active\":[],\"focus\":[{\"start\":1,\"end\":1e400}]}",
        // Beyond the year 9999 and before the year 0000.
        "{\"active\":[{\"start\":0,\"end\":253402300800000}],\"focus\":[]}",
        "{\"active\":[],\"focus\":[{\"start\":-62167219200001,\"end\":0}]}",
        "{\"active\":[{\"start\":0,\"end\":1e300}],\"focus\":[]}",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // Parsing happens inside the expectation, so whichever step refuses the text has to throw
        // DecodingError; 1e400, for one, does not fit in a double.
        EXPECT_THROW((void)DeviceMetrics::fromJson(json::parse(text)), DecodingError);
    }
    // The edges of the accepted stretch decode.
    EXPECT_NO_THROW((void)DeviceMetrics::fromJson(json::parse(
        "{\"active\":[{\"start\":-62167219200000,\"end\":253402300799999}],\"focus\":[]}")));

    // A value built in memory can hold what JSON text cannot.
    Json inMemory = json::parse("{\"active\":[{\"start\":0,\"end\":0}],\"focus\":[]}");
    // JSON has no way to write NaN or infinity, so they are put into the parsed value directly.
    inMemory["active"][0]["end"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)DeviceMetrics::fromJson(inMemory), DecodingError);
    inMemory["active"][0]["end"] = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)DeviceMetrics::fromJson(inMemory), DecodingError);
}

TEST(DeviceMetrics, EncodingRefusesDatesAPeerCouldNotRead)
{
    // The last two are finite but far outside the years 0000 to 9999: -1e12 seconds is more than
    // 31,000 years before 2001.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e12};
    for (double v : values) {
        SCOPED_TRACE(v);
        DeviceMetrics m{{}, {TimeSpan(at(1), at(2))}};
        // One bad end in one list is enough to refuse the whole value, even though its start is
        // valid and the other list is empty.
        m.focus[0].end = v;
        EXPECT_THROW((void)m.toJson(), EncodingError);
    }
}
