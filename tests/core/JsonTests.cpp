#include "Json.h"
#include "Uuid.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <set>
#include <string>
#include <string_view>

using namespace ombrel;

TEST(Json, ParseFailuresAreOneDecodingError)
{
    using namespace std::string_view_literals;
    for (std::string_view text : {""sv,
                                  "{"sv,
                                  "{\"a\":}"sv,
                                  "1e400"sv,
                                  "[1,]"sv,
                                  "nul"sv,
                                  "{\"a\":1}x"sv,
                                  // A NUL byte is refused wherever it stands, also after a value
                                  // that is complete by itself.
                                  "{\"a\":1}\0"sv,
                                  "{\"a\":1}\0{\"b\":2}"sv,
                                  "\0{\"a\":1}"sv,
                                  "{\"a\":\"x\0y\"}"sv}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_THROW((void)json::parse(text), DecodingError);
    }
    // The escaped form of NUL is an ordinary character of a text.
    EXPECT_EQ(json::toString(json::parse(R"("x\u0000y")"), "t"), std::string("x\0y", 3));
}

TEST(Json, NonFiniteNumbersAreRefusedWhenEncoding)
{
    for (double v : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW((void)json::number(v, "x"), EncodingError);
        EXPECT_THROW((void)json::date(v, "x"), EncodingError);
    }
    EXPECT_EQ(json::number(1.5, "x"), Json(1.5));
}

TEST(Json, InvalidUtf8IsAnEncodingError)
{
    Json j = Json::object();
    j["name"] = std::string("\xC3\x28");
    EXPECT_THROW((void)json::dump(j), EncodingError);
}

TEST(Json, WholeNumbersAreStrict)
{
    struct Case
    {
        const char *text;
        bool ok;
        std::int64_t value;
    } cases[] = {
        {"3", true, 3},
        {"-4", true, -4},
        {"3.0", true, 3},
        {"-0.0", true, 0},
        {"1e3", true, 1000},
        {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
        // Written with a fraction or exponent, a number is exact only below 2^53: 2^53 + 1 reads
        // as 2^53, so 2^53 itself is refused too.
        {"9007199254740991.0", true, 9007199254740991},
        {"-9.007199254740991e15", true, -9007199254740991},
        {"9007199254740992.0", false, 0},
        {"9007199254740993.0", false, 0},
        {"-9007199254740993.0", false, 0},
        {"9.007199254740992e15", false, 0},
        {"9007199254740994.0", false, 0},
        {"9007199254740992", true, 9007199254740992}, // no fraction: exact as an integer
        {"9007199254740993", true, 9007199254740993},
        {"9007199254740993.5", false, 0}, // reads as a whole double, but the text had a fraction
        {"1e18", false, 0},
        // Past the 64-bit range: refused, never clamped to the nearest end.
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"18446744073709551616", false, 0},
        {"-1e19", false, 0},
        {"3.5", false, 0},
        {"1e30", false, 0},
        {"\"3\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Json j = json::parse(c.text);
        if (c.ok)
            EXPECT_EQ(json::toInt64(j, "n"), c.value);
        else
            EXPECT_THROW((void)json::toInt64(j, "n"), DecodingError);
    }
}

TEST(Json, RequiredAndOptionalKeys)
{
    Json j = json::parse(R"({"a":1,"n":null})");
    EXPECT_EQ(json::requiredDouble(j, "a"), 1.0);
    EXPECT_THROW((void)json::required(j, "b"), DecodingError);
    EXPECT_EQ(json::optional(j, "b"), nullptr);
    EXPECT_EQ(json::optional(j, "n"), nullptr);
    EXPECT_THROW((void)json::required(Json::array(), "a"), DecodingError);
    EXPECT_THROW((void)json::requiredString(j, "a"), DecodingError);
    EXPECT_THROW((void)json::requiredBool(j, "a"), DecodingError);
}

TEST(Json, SecondDatesRoundTripExactly)
{
    for (Date d : {0.0, 789012345.678901, -978307200.0, 1e9 + 0.1, 0.1, -63114076800.5}) {
        SCOPED_TRACE(d);
        Json seconds = json::date(d, "d");
        EXPECT_EQ(json::toDate(json::parse(json::dump(seconds)), "d"), d);
    }
}

// Milliseconds since 1970, as the sync payload writes them: the shift and the scale each round,
// so some dates come back a unit in the last place off. Under a microsecond for today's dates.
TEST(Json, MillisecondDatesComeBackWithinAMicrosecond)
{
    Json ms = json::date(0.0, "d", json::DateCoding::millisecondsSince1970);
    EXPECT_EQ(ms.get<double>(), 978307200000.0);
    EXPECT_EQ(json::toDate(ms, "d", json::DateCoding::millisecondsSince1970), 0.0);

    int inexact = 0;
    for (int i = 0; i < 10000; ++i) {
        Date d = 700000000.0 + i * 12345.678901;
        Json coded =
            json::parse(json::dump(json::date(d, "d", json::DateCoding::millisecondsSince1970)));
        Date back = json::toDate(coded, "d", json::DateCoding::millisecondsSince1970);
        if (back != d)
            ++inexact;
        EXPECT_NEAR(back, d, 1e-6) << d;
    }
    EXPECT_GT(inexact, 0) << "every date came back exactly: the header's warning is out of date";
}

TEST(Uuid, WritesUpperCaseAndParsesEitherCase)
{
    auto id = Uuid::parse("123e4567-e89b-42d3-a456-426614174000");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->toString(), "123E4567-E89B-42D3-A456-426614174000");
    EXPECT_EQ(Uuid::parse(id->toString()), id);
    EXPECT_EQ(id->toLowerString(), "123e4567-e89b-42d3-a456-426614174000");
    for (const char *bad : {"",
                            "123e4567e89b42d3a456426614174000",
                            "123e4567-e89b-42d3-a456-42661417400",
                            "123e4567-e89b-42d3-a456-4266141740000",
                            "g23e4567-e89b-42d3-a456-426614174000",
                            "{123e4567-e89b-42d3-a456-426614174000}"})
        EXPECT_EQ(Uuid::parse(bad), std::nullopt) << bad;
}

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct)
{
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        Uuid id = Uuid::random();
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] >> 6, 2);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// Every identifier comes from the kernel, so a process forked after the first identifier does not
// repeat its parent's next ones (as a per-process generator seeded once would).
TEST(Uuid, ForkedProcessesDrawDifferentIdentifiers)
{
    (void)Uuid::random();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Uuid::Bytes bytes = Uuid::random().bytes();
        ssize_t written = write(pipeEnds[1], bytes.data(), bytes.size());
        _exit(written == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Uuid mine = Uuid::random();
    Uuid::Bytes theirs{};
    ssize_t got = read(pipeEnds[0], theirs.data(), theirs.size());
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, static_cast<ssize_t>(theirs.size()));
    EXPECT_NE(mine, Uuid(theirs));
}
