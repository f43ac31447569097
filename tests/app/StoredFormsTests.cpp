/*
 * Checks the compact binary forms of sessions, open activity and bounds. Values must come back
 * from encoding and decoding exactly, down to the last bit of a double, and damaged bytes or
 * values out of range must give a DecodingError. The damage is done by editing an encoded form at
 * known places, so these tests depend on the byte layout and need a change whenever it changes.
 */
#include "Error.h"
#include "Json.h"
#include "store/StoredForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

FocusSession fullSession()
{
    FocusProfile profile{*Uuid::parse("11111111-2222-4333-8444-555555555555"),
                         "Caf\u00e9 \"deep\" work",
                         TimerConfiguration(2700, 600, 1200)};
    // Numbers as stored, below the floor the constructor would apply.
    profile.timer.shortBreak = 0.25;
    // The neighbouring double just below a value with an endless fraction: losing even the last
    // bit on the way would show.
    const Date start = std::nextafter(800150400.0 + 1.0 / 3.0, 0.0);
    // The identifier is new on each call, so two calls never give equal sessions; compare with the
    // same object.
    return FocusSession(Uuid::random(),
                        SessionKind::longBreak,
                        start,
                        1500.5,
                        {TimeSpan(start, start + 100), TimeSpan(start + 200, start + 1e-7 + 300)},
                        start + 900,
                        true,
                        profile);
}

} // namespace

TEST(StoredForms, SessionsComeBackExactly)
{
    // The opposite of the full session: no end, segments or profile, and a negative start.
    FocusSession running(Uuid::random(), SessionKind::focus, -1.5, 1500);
    FocusSession reversed = fullSession();
    reversed.segments.push_back(TimeSpan());
    // The fields are set one by one, so whatever the constructor does with an end before its start
    // plays no part.
    reversed.segments.back().start = 10;
    reversed.segments.back().end = 5; // as a decoded or directly set span may be
    for (const FocusSession &s : {fullSession(), running, reversed}) {
        EXPECT_EQ(stored::decodeSession(stored::encodeSession(s)), s);
        // The compact form is the point: a fraction of the JSON.
        EXPECT_LT(stored::encodeSession(s).size(), json::dump(s.toJson()).size());
    }
}

TEST(StoredForms, OpenActivityAndBoundsComeBackExactly)
{
    ActivityRecord site(ActivityInterval{Uuid::random(),
                                         ActivityIdentity{"org.mozilla.firefox", "Firefox", "a.b"},
                                         TimeSpan(1.0 / 3.0, 2.0)},
                        true);
    ActivityRecord app(ActivityInterval{Uuid::random(),
                                        ActivityIdentity{"code", "", std::string()},
                                        TimeSpan(5, 5)},
                       true);
    const std::vector<ActivityRecord> records{site, app};
    EXPECT_EQ(stored::decodeOpenActivity(stored::encodeOpenActivity(records)), records);
    EXPECT_TRUE(stored::decodeOpenActivity(stored::encodeOpenActivity({})).empty());

    // Three different values, so fields stored in the wrong order would show.
    const stored::Bounds bounds{42, 3600.5, 1e-3};
    EXPECT_EQ(stored::decodeBounds(stored::encodeBounds(bounds)), bounds);
}

// Every way a stored form can be damaged is refused as a decoding error, never read as
// something else, never read past its end.
TEST(StoredForms, DamagedFormsAreRefused)
{
    const std::string session = stored::encodeSession(fullSession());
    std::string unknownKind = session;
    // The replacement has nine characters like the word it replaces, so all lengths and offsets
    // stay right and only the kind is unknown.
    unknownKind.replace(unknownKind.find("longBreak"), 9, "longNap!!");
    std::string hugeCount = stored::encodeOpenActivity({});
    // Byte 0 is the form version and the count starts at byte 1. The form now promises at least
    // 127 records with none following.
    hugeCount[1] = '\x7f';
    // The index below is 1 for the version, 16 for the identifier, 8 + 9 for the kind with its
    // length, and 8 for the start, which makes 42.
    std::string badFlag = session;
    // The flag after the identifier, kind and start: whether the session ended.
    badFlag[1 + 16 + 8 + std::string("longBreak").size() + 8] = '\x02';
    const std::vector<std::pair<const char *, std::string>> cases{
        {"empty", ""},
        {"unknown form version", std::string(1, '\x09') + session.substr(1)},
        {"cut short", session.substr(0, session.size() - 1)},
        {"trailing bytes", session + "x"},
        {"unknown kind", unknownKind},
        {"flag neither 0 nor 1", badFlag},
        {"count beyond the bytes", hugeCount},
    };
    // Both decoders get all the bytes, so each also has to refuse damaged forms of the other type.
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW((void)stored::decodeSession(bytes), DecodingError);
        EXPECT_THROW((void)stored::decodeOpenActivity(bytes), DecodingError);
    }
    // From here on the layout is intact and the values are at fault, so checking lengths alone is
    // not enough.
    stored::Bounds negative{1, -1, 0};
    EXPECT_THROW((void)stored::decodeBounds(stored::encodeBounds(negative)), DecodingError);
    EXPECT_THROW((void)stored::decodeBounds(stored::encodeBounds({0, 0, 0})), DecodingError);
    // Adding even one to this count would overflow, which is undefined for signed integers.
    stored::Bounds overflowing{std::numeric_limits<std::int64_t>::max(), 0, 0};
    EXPECT_THROW((void)stored::decodeBounds(stored::encodeBounds(overflowing)), DecodingError);
    // NaN is not less than zero, so a check for negative values alone would not catch it.
    stored::Bounds notANumber{1, std::nan(""), 0};
    EXPECT_THROW((void)stored::decodeBounds(stored::encodeBounds(notANumber)), DecodingError);
}
