#include "Json.h"
#include "Uuid.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace ombrel;

TEST(Json, ParseFailuresAreOneDecodingError)
{
    for (const char *text : {"", "{", "{\"a\":}", "1e400", "[1,]", "nul", "{\"a\":1}x"})
        EXPECT_THROW((void)json::parse(text), DecodingError) << text;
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
        {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"3.5", false, 0},
        {"1e30", false, 0},
        {"\"3\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
    };
    for (const Case &c : cases) {
        Json j = json::parse(c.text);
        if (c.ok)
            EXPECT_EQ(json::toInt64(j, "n"), c.value) << c.text;
        else
            EXPECT_THROW((void)json::toInt64(j, "n"), DecodingError) << c.text;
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

TEST(Json, DatesRoundTripExactlyInBothCodings)
{
    for (Date d : {0.0, 789012345.678901, -978307200.0, 1e9 + 0.1}) {
        Json seconds = json::date(d, "d");
        EXPECT_EQ(json::toDate(json::parse(json::dump(seconds)), "d"), d);
    }
    // Milliseconds since 1970, as the sync payload writes them.
    Json ms = json::date(0.0, "d", json::DateCoding::millisecondsSince1970);
    EXPECT_EQ(ms.get<double>(), 978307200000.0);
    EXPECT_EQ(json::toDate(ms, "d", json::DateCoding::millisecondsSince1970), 0.0);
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
