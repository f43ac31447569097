/*
 * Checks how time spans clamp and clip, when two app identities count as equal, and how a list of
 * activity intervals is coalesced. The three build on each other: coalescing joins two neighbours
 * only if their identities compare equal and one span ends on the very double at which the next
 * begins. Spans are mostly written as offsets from one base date, so expected values come from the
 * same arithmetic as the input and can be compared without a tolerance.
 */
#include "ActivityInterval.h"
#include "TimeSpan.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ombrel;

namespace {

constexpr Date kTen = 800'000'000; // some day at 10:00, as a base
constexpr double kMinute = 60;

ActivityIdentity app(const std::string &name)
{
    return {"com.example." + name, name, std::nullopt};
}

// Each call draws a new random id, so two intervals built from the same arguments are still
// distinct. A test that cares about the id has to keep the interval it made.
ActivityInterval interval(const ActivityIdentity &identity, double fromMinute, double toMinute)
{
    return {
        Uuid::random(), identity, TimeSpan(kTen + fromMinute * kMinute, kTen + toMinute * kMinute)};
}

} // namespace

TEST(TimeSpan, ReversedEndBecomesTheStart)
{
    // The early end is pulled up to the start. Swapping the two instead would give a span of 3600
    // s.
    TimeSpan span(kTen, kTen - 3600);
    EXPECT_EQ(span.start, kTen);
    EXPECT_EQ(span.end, kTen);
    EXPECT_EQ(span.duration(), 0);
    // Set directly, the dates may be reversed; the duration never goes negative.
    span.end = kTen - 10;
    EXPECT_EQ(span.duration(), 0);
}

TEST(TimeSpan, ClipsToAnInterval)
{
    TimeSpan span(kTen, kTen + 3600);
    // Sharing just an endpoint is no overlap: the result is no span at all, not one of zero
    // length. The next line checks the same at the front edge.
    EXPECT_EQ(span.clipped(DateInterval(kTen + 3600, kTen + 7200)), std::nullopt);
    EXPECT_EQ(span.clipped(DateInterval(kTen - 7200, kTen)), std::nullopt);
    EXPECT_EQ(span.clipped(DateInterval(kTen + 1800, kTen + 7200)),
              TimeSpan(kTen + 1800, kTen + 3600));
    EXPECT_EQ(span.clipped(DateInterval(kTen - 10, kTen + 7200)), span);
    EXPECT_EQ(span.clipped(DateInterval(kTen + 10, kTen + 20)), TimeSpan(kTen + 10, kTen + 20));
}

// "é" precomposed and as "e" with a combining accent.
const std::string kComposed = "caf\xC3\xA9";
// The accented letter is the bytes C3 A9 in one string and 65 CC 81 in the other, so a plain
// string comparison calls them different.
const std::string kDecomposed = "cafe\xCC\x81";

TEST(ActivityIdentity, EqualityIsCanonicalEquivalence)
{
    struct Case
    {
        const char *name;
        ActivityIdentity a;
        ActivityIdentity b;
        bool equal;
    } cases[] = {
        {"same bytes", {"org.a", "A", "a.org"}, {"org.a", "A", "a.org"}, true},
        {"identifier composed or not",
         {"org." + kComposed, "A", std::nullopt},
         {"org." + kDecomposed, "A", std::nullopt},
         true},
        {"name composed or not",
         {"org.a", kComposed, std::nullopt},
         {"org.a", kDecomposed, std::nullopt},
         true},
        {"domain composed or not",
         {"org.a", "A", kComposed + ".org"},
         {"org.a", "A", kDecomposed + ".org"},
         true},
        {"case differs", {"org.A", "A", std::nullopt}, {"org.a", "A", std::nullopt}, false},
        {"accent differs",
         {"org." + kComposed, "A", std::nullopt},
         {"org.cafe", "A", std::nullopt},
         false},
        {"name differs", {"org.a", "A", std::nullopt}, {"org.a", "B", std::nullopt}, false},
        {"no domain against the empty one",
         {"org.a", "A", std::nullopt},
         {"org.a", "A", ""},
         false},
        {"domains differ", {"org.a", "A", "a.org"}, {"org.a", "A", "b.org"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared both ways round, so that an equality which normalises just one of its sides is
        // caught.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Coalescing, JoinsNeighboursWhoseIdentitiesAreCanonicallyEquivalent)
{
    ActivityIdentity composed{"org." + kComposed, kComposed, std::nullopt};
    ActivityIdentity decomposed{"org." + kDecomposed, kDecomposed, std::nullopt};
    std::vector<ActivityInterval> merged =
        ActivityInterval::coalesced({interval(composed, 0, 10), interval(decomposed, 10, 25)});
    ASSERT_EQ(merged.size(), 1u);
    // The earlier interval keeps its own texts.
    EXPECT_EQ(merged[0].identity->bundleID, "org." + kComposed);
    EXPECT_EQ(merged[0].span, TimeSpan(kTen, kTen + 25 * kMinute));
}

TEST(Coalescing, MergesOnlyExactlyTouchingNeighboursOfOneIdentity)
{
    const ActivityIdentity a = app("A");
    const ActivityIdentity b = app("B");
    ActivityIdentity aOtherCase = a;
    aOtherCase.appName = "a";
    ActivityIdentity aWithDomain = a;
    aWithDomain.domain = "example.com";

    // Intervals are taken in order of start, and equal starts keep their input order. That decides
    // the two cases with B: when B's 5-6 comes before A's 5-7 it separates the two A pieces, and
    // when it comes after, A has already joined to 0-7. A merged interval can grow again, as the
    // unsorted chain shows: 0-5, 5-10 and 10-15 end up as 0-15.
    struct Case
    {
        const char *name;
        std::vector<ActivityInterval> input;
        std::vector<std::pair<double, double>> expectedMinutes;
    } cases[] = {
        {"touching", {interval(a, 0, 5), interval(a, 5, 7)}, {{0, 7}}},
        {"overlapping", {interval(a, 0, 5), interval(a, 4, 7)}, {{0, 5}, {4, 7}}},
        {"gap", {interval(a, 0, 5), interval(a, 5.001, 7)}, {{0, 5}, {5.001, 7}}},
        {"other between",
         {interval(a, 0, 5), interval(b, 5, 6), interval(a, 5, 7)},
         {{0, 5}, {5, 6}, {5, 7}}},
        {"same start, A first",
         {interval(a, 0, 5), interval(a, 5, 7), interval(b, 5, 6)},
         {{0, 7}, {5, 6}}},
        {"case of the name", {interval(a, 0, 5), interval(aOtherCase, 5, 7)}, {{0, 5}, {5, 7}}},
        {"domain differs", {interval(a, 0, 5), interval(aWithDomain, 5, 7)}, {{0, 5}, {5, 7}}},
        {"unsorted chain", {interval(a, 10, 15), interval(a, 0, 5), interval(a, 5, 10)}, {{0, 15}}},
        {"empty", {}, {}},
    };
    for (const Case &c : cases) {
        std::vector<ActivityInterval> before = c.input;
        std::vector<ActivityInterval> result = ActivityInterval::coalesced(c.input);
        EXPECT_EQ(c.input, before) << c.name << ": the input must not change";
        ASSERT_EQ(result.size(), c.expectedMinutes.size()) << c.name;
        for (std::size_t i = 0; i < result.size(); ++i) {
            // Same expression as in interval(), so even 5.001 minutes gives the identical double
            // and exact equality holds.
            EXPECT_EQ(result[i].span.start, kTen + c.expectedMinutes[i].first * kMinute) << c.name;
            EXPECT_EQ(result[i].span.end, kTen + c.expectedMinutes[i].second * kMinute) << c.name;
        }
    }
}

TEST(Coalescing, MergedIntervalKeepsTheEarlierIdentifier)
{
    const ActivityIdentity a = app("A");
    ActivityInterval first = interval(a, 0, 5);
    ActivityInterval second = interval(a, 5, 7);
    // Passed in reverse, so the surviving id must be chosen by start time and not by position in
    // the input.
    auto result = ActivityInterval::coalesced({second, first});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].id, first.id);
    EXPECT_EQ(result[0].identity, a);
}

TEST(Coalescing, RejoinsAPieceSplitAtAFractionalCut)
{
    // A checkpoint cuts at an arbitrary date; both pieces carry that same double.
    const ActivityIdentity a = app("A");
    Date cut = kTen + 123.456789;
    // The end has to survive the trip through JSON text bit for bit. If the number came back even
    // one step off, the pieces would overlap or leave a gap, and coalescing would keep them apart.
    ActivityInterval stored{Uuid::random(), a, TimeSpan(kTen, cut)};
    ActivityInterval tracked{Uuid::random(), a, TimeSpan(cut, kTen + 600)};
    // Through JSON, as the store keeps it.
    ActivityInterval reloaded =
        ActivityInterval::fromJson(json::parse(json::dump(stored.toJson())));
    auto result = ActivityInterval::coalesced({reloaded, tracked});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].span, TimeSpan(kTen, kTen + 600));
}
