/*
 * Holds two ways of decoding a session payload against each other: decodeSessionPayload, which
 * works on the text directly, and the general path through json::parse and FocusSession::fromJson.
 * Both results are turned into an Outcome, so they have to agree on the session for accepted input
 * and on the error text for refused input. The general path is the reference, and a change to its
 * rules or messages has to be matched by the direct one.
 */
#include "HistoryStoreSupport.h"

#include "Error.h"
#include "FocusProfile.h"
#include "Json.h"
#include "store/SessionPayload.h"
#include "store/SessionRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

using namespace ombrel;
using namespace ombrel::test;

namespace {

// A session, or the description of the error that decoding gave.
using Outcome = std::variant<FocusSession, std::string>;

// Only Error becomes a result that can be compared; an exception of another type escapes and fails
// the test.
template<typename Decode>
Outcome outcome(Decode decode)
{
    try {
        return decode();
    } catch (const Error &error) {
        return std::string(error.what());
    }
}

Outcome throughTheTree(const std::string &payload)
{
    return outcome([&] { return FocusSession::fromJson(json::parse(payload)); });
}

Outcome direct(const std::string &payload)
{
    return outcome([&] { return decodeSessionPayload(payload); });
}

// A bare member without braces or commas, so the payloads below can put it at either end of the
// object.
const std::string kId = "\"id\":\"6F1E8B0A-3C2D-4E5F-8A9B-0C1D2E3F4A5B\"";

} // namespace

TEST(SessionPayload, WhatTheStoreWritesReadsBackEqual)
{
    FocusSession running = session(at(9), std::nullopt);
    running.segments.push_back(TimeSpan(at(9), at(9, 5)));
    FocusSession paused = session(at(10), at(10, 30));
    paused.segments.push_back(TimeSpan(at(10), at(10, 10)));
    paused.segments.push_back(TimeSpan(at(10, 15), at(10, 30)));
    paused.kind = SessionKind::longBreak;
    paused.completed = true;
    FocusSession empty = session(at(11), at(11));
    empty.segments.clear();
    // Fractions that do not end on round values show whether numbers are written with enough
    // digits to read back as the same double.
    FocusSession fractional = session(at(12) + 0.123456789, at(12, 25) + 1e-7);
    fractional.plannedDuration = 1499.999;
    FocusSession withProfile = session(at(13), at(13, 25));
    // The quotes must be escaped in JSON, and the last letter lies outside ASCII.
    withProfile.profile = FocusProfile{Uuid::random(), "Deep \"work\" é", TimerConfiguration{}};
    for (const FocusSession &s : {running, paused, empty, fractional, withProfile}) {
        SCOPED_TRACE(SessionRecord(s).payload);
        const std::string payload = SessionRecord(s).payload;
        // Comparing with the original comes first: the check after it would also pass if both
        // decoders were wrong in the same way.
        EXPECT_EQ(direct(payload), Outcome(s));
        EXPECT_EQ(direct(payload), throughTheTree(payload));
    }
}

TEST(SessionPayload, AnythingElseGetsTheAnswerOfTheGeneralRules)
{
    const std::string tail = R"("segments":[{"start":10,"end":20}],"completed":false)";
    // Ends in a comma with the object still open, so base + tail + "}" is one whole session and
    // each case varies a single part.
    const std::string base =
        "{" + kId + R"(,"kind":"focus","startedAt":10,"plannedDuration":1500,)";
    // No expected answer is listed, as the general path decides what is accepted.
    // 18446744073709551615 is 2^64 - 1, which a double cannot hold exactly, and 1e999 is beyond
    // the range of double. The insert at index 3 puts a NUL byte between the two letters of the
    // key "id".
    const std::vector<std::string> payloads{
        base + tail + "}",
        // Numbers written other ways, and keys in another order.
        "{" + kId + R"(,"kind":"shortBreak","startedAt":1.5e1,"plannedDuration":-0.0,)" + tail +
            "}",
        "{" + tail + R"(,"plannedDuration":300,"startedAt":18446744073709551615,"kind":"focus",)" +
            kId + "}",
        // A key twice, an unknown key, a null, a profile that is null.
        base + tail + R"(,"completed":true})",
        base + tail + R"(,"note":"x"})",
        base + tail + R"(,"endedAt":null})",
        base + tail + R"(,"profile":null})",
        base + R"("segments":[{"start":1,"end":2,"start":3}],"completed":false})",
        base + R"("segments":[{"start":1,"end":2,"extra":[1,{"a":null}]}],"completed":false})",
        // Missing, mistyped and unknown values.
        base + R"("segments":[],"completed":0})",
        base + R"("segments":[{"start":1}],"completed":false})",
        base + R"("segments":[{"start":"1","end":2}],"completed":false})",
        base + R"("segments":{},"completed":false})",
        base + R"("segments":[[]],"completed":false})",
        "{" + kId + R"(,"kind":"nap","startedAt":10,"plannedDuration":1500,)" + tail + "}",
        R"({"id":"not-an-id","kind":"focus","startedAt":10,"plannedDuration":1500,)" + tail + "}",
        R"({"id":7,"kind":"focus","startedAt":10,"plannedDuration":1500,)" + tail + "}",
        "{" + kId + R"(,"kind":"focus","plannedDuration":1500,)" + tail + "}",
        "{" + kId + R"(,"kind":"focus","startedAt":true,"plannedDuration":1500,)" + tail + "}",
        // Not JSON, or more than one value.
        base + tail,
        base + tail + "} {}",
        base + tail + "}\n",
        std::string(base + tail + "}").insert(3, 1, '\0'),
        base + R"("segments":[{"start":1e999,"end":2}],"completed":false})",
        "[]",
        "null",
        "",
    };
    for (const std::string &payload : payloads) {
        SCOPED_TRACE(payload);
        EXPECT_EQ(direct(payload), throughTheTree(payload));
    }
}
