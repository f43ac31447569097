/*
 * Checks that sessions, profiles, intervals and timer snapshots survive the trip to JSON and back,
 * and that bad records are refused. Fixed sample values feed both exact comparisons of the text
 * and round trips. Decoding is strict about missing keys and types but does not correct values, so
 * a stored number or span comes back as it was written. For failures, each type gets a small
 * decode function that is run over a list of faulty texts.
 */
#include "ActivityInterval.h"
#include "FocusProfile.h"
#include "FocusSession.h"
#include "SessionKind.h"
#include "TimerConfiguration.h"
#include "TimerPhase.h"
#include "TimerSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace ombrel;

namespace {

const char *kId = "2F1B6C1E-4D5A-4B8E-9C3D-1A2B3C4D5E6F";

// A fixed id makes the encoded text predictable, and the spaces around the name show that coding
// does not trim it.
FocusProfile sampleProfile()
{
    return {*Uuid::parse("0A0B0C0D-0E0F-4011-8213-141516171819"),
            "  Deep work ",
            TimerConfiguration(3000, 600, 1200)};
}

// Sets the optional fields as well, so the round trip covers them. The fractions are quarters and
// halves, which a double holds exactly, so the times can be compared for equality.
FocusSession sampleSession()
{
    return FocusSession(*Uuid::parse(kId),
                        SessionKind::longBreak,
                        800000000.25,
                        900,
                        {TimeSpan(800000000.25, 800000600.5), TimeSpan(800000700, 800000999.75)},
                        800000999.75,
                        true,
                        sampleProfile());
}

// Runs `decode` on the text and expects exactly one DecodingError.
void expectFailure(const std::function<void(const Json &)> &decode, const std::string &text)
{
    // Parsed outside the expectation, so a text that is not JSON cannot pass as the expected
    // decoding failure.
    Json j = json::parse(text);
    EXPECT_THROW(decode(j), DecodingError) << text;
}

} // namespace

TEST(SessionKind, RawValuesAndTitles)
{
    EXPECT_EQ(rawValue(SessionKind::shortBreak), "shortBreak");
    EXPECT_EQ(title(SessionKind::shortBreak), "Short break");
    EXPECT_EQ(title(SessionKind::longBreak), "Long break");
    EXPECT_EQ(sessionKindFromRaw("focus"), SessionKind::focus);
    // Kinds and phases are matched by exact text, capitals included.
    EXPECT_EQ(sessionKindFromRaw("Focus"), std::nullopt);
    EXPECT_EQ(sessionKindFromRaw("pause"), std::nullopt);
    EXPECT_EQ(timerPhaseFromRaw("paused"), TimerPhase::paused);
    EXPECT_EQ(timerPhaseFromRaw("Running"), std::nullopt);
    EXPECT_EQ(rawValue(TimerPhase::ready), "ready");
}

TEST(TimerConfiguration, InitializerFloorsButDecodingKeepsValues)
{
    // The constructor raises each length to at least 1 second, so 0 and 0.5 both become 1 while
    // 900 stays.
    TimerConfiguration c(0, 0.5, 900);
    EXPECT_EQ(c.focus, 1);
    EXPECT_EQ(c.shortBreak, 1);
    EXPECT_EQ(c.longBreak, 900);
    // NaN compares false with every number, so the floor has to be written in a way that still
    // yields 1 for it.
    EXPECT_EQ(TimerConfiguration(std::numeric_limits<double>::quiet_NaN(), 300, 900).focus, 1);
    EXPECT_EQ(TimerConfiguration().duration(SessionKind::longBreak), 900);
    auto decoded = TimerConfiguration::fromJson(
        json::parse(R"({"focus":0,"shortBreak":300,"longBreak":900})"));
    // Decoding skips the floor, so a stored 0 stays visible and can be judged by the validity
    // check.
    EXPECT_EQ(decoded.focus, 0);
}

TEST(ValueCoding, RoundTripsKeyForKey)
{
    FocusSession session = sampleSession();
    // Fixes key order and number form as well as content: a whole-number duration is written as
    // 900.0, and the profile is nested in full inside the session.
    EXPECT_EQ(json::dump(session.toJson()),
              std::string(R"({"id":")") + kId +
                  R"(","kind":"longBreak","startedAt":800000000.25,"endedAt":800000999.75,)"
                  R"("plannedDuration":900.0,"segments":[{"start":800000000.25,"end":800000600.5},)"
                  R"({"start":800000700.0,"end":800000999.75}],"completed":true,)"
                  R"("profile":{"id":"0A0B0C0D-0E0F-4011-8213-141516171819","name":"  Deep work ",)"
                  R"("timer":{"focus":3000.0,"shortBreak":600.0,"longBreak":1200.0}}})");
    // Passes through text, not just a JSON value, so number formatting and parsing are part of the
    // check.
    EXPECT_EQ(FocusSession::fromJson(json::parse(json::dump(session.toJson()))), session);

    FocusProfile profile = sampleProfile();
    EXPECT_EQ(FocusProfile::fromJson(json::parse(json::dump(profile.toJson()))), profile);

    ActivityInterval interval{
        Uuid::random(), {"org.mozilla.firefox", "Firefox", "example.com"}, TimeSpan(1.5, 2.5)};
    EXPECT_EQ(json::dump(interval.identity->toJson()),
              R"({"bundleID":"org.mozilla.firefox","appName":"Firefox","domain":"example.com"})");
    EXPECT_EQ(ActivityInterval::fromJson(json::parse(json::dump(interval.toJson()))), interval);

    // The session nested here has segments and a profile of its own, so three levels of records
    // are decoded at once.
    TimerSnapshot snapshot;
    snapshot.session = session;
    snapshot.completedFocusCount = 7;
    snapshot.nextKind = SessionKind::shortBreak;
    TimerSnapshot back = TimerSnapshot::fromJson(json::parse(json::dump(snapshot.toJson())));
    EXPECT_EQ(back.session, session);
    EXPECT_EQ(back.completedFocusCount, 7);
    EXPECT_EQ(back.nextKind, SessionKind::shortBreak);
}

TEST(ValueCoding, OptionalKeysAreLeftOutAndReadAsNone)
{
    // With five arguments the session has no end and no profile and is not completed, as the
    // comparison with the decoded record below confirms.
    FocusSession open(*Uuid::parse(kId), SessionKind::focus, 10, 1500, {});
    Json j = open.toJson();
    // An absent value leaves its key out; it is not written as null.
    EXPECT_FALSE(j.contains("endedAt"));
    EXPECT_FALSE(j.contains("profile"));
    FocusSession back = FocusSession::fromJson(j);
    EXPECT_EQ(back.endedAt, std::nullopt);
    EXPECT_EQ(back.profile, std::nullopt);

    // null reads as none too, and unknown keys are ignored.
    FocusSession withNulls = FocusSession::fromJson(
        json::parse(std::string(R"({"id":")") + kId +
                    R"(","kind":"focus","startedAt":10,"endedAt":null,"plannedDuration":1500,)"
                    R"("segments":[],"completed":false,"profile":null,"extra":[1,2]})"));
    // The record gives startedAt as the integer 10, which must decode to the same value as the
    // floating-point one.
    EXPECT_EQ(withNulls, open);

    EXPECT_EQ(json::dump(TimerSnapshot().toJson()),
              R"({"completedFocusCount":0,"nextKind":"focus"})");
    EXPECT_FALSE(TimerSnapshot::fromJson(
                     json::parse(R"({"session":null,"completedFocusCount":2,"nextKind":"focus"})"))
                     .session);

    ActivityIdentity noDomain{"a", "A", std::nullopt};
    EXPECT_EQ(json::dump(noDomain.toJson()), R"({"bundleID":"a","appName":"A"})");
    EXPECT_EQ(
        ActivityIdentity::fromJson(json::parse(R"({"bundleID":"a","appName":"A","domain":null})")),
        noDomain);
}

TEST(ValueCoding, ElapsedSumsSegmentsWhateverThePlan)
{
    // 600 plus 300 seconds gives 900. The pause from 600 to 700 is not counted, and the plan of 60
    // does not cap the sum.
    FocusSession s(
        Uuid::random(), SessionKind::focus, 0, 60, {TimeSpan(0, 600), TimeSpan(700, 1000)});
    EXPECT_EQ(s.elapsed(), 900);
}

TEST(ValueCoding, EncodingRefusesNonFiniteValues)
{
    FocusSession s = sampleSession();
    // Set after construction, so that the refusal being tested is the encoder's. JSON has no form
    // for infinity or NaN.
    s.plannedDuration = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)s.toJson(), EncodingError);
    FocusProfile p = sampleProfile();
    // The bad number sits in the nested timer, and its error must come out of the profile's own
    // encoding.
    p.timer.focus = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)p.toJson(), EncodingError);
}

TEST(ValueCoding, DecodingFailuresFailTheWholeRecord)
{
    // Left without its closing brace so that each case can append one more key. Where a case
    // repeats a key, the later value must count, or the valid first one would hide the bad one.
    const std::string session =
        std::string(R"({"id":")") + kId +
        R"(","kind":"focus","startedAt":10,"plannedDuration":1500,"segments":[],"completed":false)";
    auto decodeSession = [](const Json &j) {
        (void)FocusSession::fromJson(j);
    };
    // A bad optional field fails the session instead of being read as none: "endedAt" as text and
    // a profile without its timer are both refused. So is a single segment that lacks its end.
    for (
        const std::string &text : {
            std::string(
                R"({"kind":"focus","startedAt":10,"plannedDuration":1500,"segments":[],"completed":false})"),
            std::string(
                R"({"id":"nope","kind":"focus","startedAt":10,"plannedDuration":1500,"segments":[],"completed":false})"),
            session + R"(,"kind":"pause"})",
            session + R"(,"startedAt":"10"})",
            session + R"(,"segments":{}})",
            session + R"(,"segments":[{"start":1}]})",
            session + R"(,"completed":1})",
            session + R"(,"endedAt":"later"})",
            session + R"(,"profile":{"id":"0A0B0C0D-0E0F-4011-8213-141516171819","name":"x"}})",
            std::string("[]"),
        })
        expectFailure(decodeSession, text);

    auto decodeSnapshot = [](const Json &j) {
        (void)TimerSnapshot::fromJson(j);
    };
    // The count must be a whole number, so 1.5 is refused and not rounded. An empty object as the
    // session fails, whereas null there means no session.
    for (const char *text : {R"({"nextKind":"focus"})",
                             R"({"completedFocusCount":1})",
                             R"({"completedFocusCount":1.5,"nextKind":"focus"})",
                             R"({"completedFocusCount":"1","nextKind":"focus"})",
                             R"({"completedFocusCount":1,"nextKind":"Focus"})",
                             R"({"completedFocusCount":1,"nextKind":"focus","session":{}})"})
        expectFailure(decodeSnapshot, text);

    auto decodeTimer = [](const Json &j) {
        (void)TimerConfiguration::fromJson(j);
    };
    // A null is refused here because these keys are required; the optional ones read it as none.
    for (const char *text : {R"({"focus":1,"shortBreak":2})",
                             R"({"focus":1,"shortBreak":2,"longBreak":"3"})",
                             R"({"focus":null,"shortBreak":2,"longBreak":3})",
                             "3"})
        expectFailure(decodeTimer, text);

    auto decodeProfile = [](const Json &j) {
        (void)FocusProfile::fromJson(j);
    };
    // Name and timer are both required, and a number is not turned into text for the name.
    for (
        const char *text :
        {R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","timer":{"focus":1,"shortBreak":2,"longBreak":3}})",
         R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","name":5,"timer":{"focus":1,"shortBreak":2,"longBreak":3}})",
         R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","name":"x"})"})
        expectFailure(decodeProfile, text);

    auto decodeInterval = [](const Json &j) {
        (void)ActivityInterval::fromJson(j);
    };
    // Faults inside the nested identity or span fail the interval, including a domain that is
    // present but not text.
    for (
        const char *text :
        {R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","span":{"start":1,"end":2}})",
         R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","identity":{"bundleID":"a"},"span":{"start":1,"end":2}})",
         R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","identity":{"bundleID":"a","appName":"A","domain":3},"span":{"start":1,"end":2}})",
         R"({"id":"0A0B0C0D-0E0F-4011-8213-141516171819","identity":{"bundleID":"a","appName":"A"},"span":{"start":1}})",
         R"({"identity":{"bundleID":"a","appName":"A"},"span":{"start":1,"end":2}})"})
        expectFailure(decodeInterval, text);
}

TEST(ValueCoding, DecodedSpansAreTakenAsStored)
{
    // The end lies before the start and the two are neither swapped nor refused. The duration is
    // then 0 and not -10, so such a record cannot subtract from a total.
    TimeSpan span = TimeSpan::fromJson(json::parse(R"({"start":20,"end":10})"));
    EXPECT_EQ(span.start, 20);
    EXPECT_EQ(span.end, 10);
    EXPECT_EQ(span.duration(), 0);
}
