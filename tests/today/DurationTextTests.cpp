/*
 * Tests the conversions from seconds to a short duration text and to whole minutes, including
 * negative, huge and non-finite input.
 */
#include "views/DurationText.h"

#include <gtest/gtest.h>

#include <limits>

namespace ombrel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DurationTextTable, FormatsEachRangeAndSurvivesAnyNumber)
{
    struct Case
    {
        double seconds;
        const char *text;
    };
    // Fractions are cut, so 59.99 stays 59s, and anything below zero reads 0s. The upper limit is
    // 9223372036854775807 seconds: 2562047788015215 hours leave 1807 seconds, which is 30 minutes.
    const Case cases[] = {
        {0, "0s"},
        {59.99, "59s"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h 0m"},
        {3660, "1h 1m"},
        {7199, "1h 59m"},
        {90000, "25h 0m"},
        {-0.5, "0s"},
        {-3600, "0s"},
        {kNaN, "0s"},
        {-kInfinity, "0s"},
        // The largest whole number of seconds: 2^63 − 1.
        {kInfinity, "2562047788015215h 30m"},
        {1e30, "2562047788015215h 30m"},
        {9223372036854775808.0, "2562047788015215h 30m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatDuration(c.seconds).toStdString(), c.text);
    }
}

TEST(DurationTextTable, WholeMinutesCutTowardZero)
{
    struct Case
    {
        double seconds;
        std::int64_t minutes;
    };
    // Negative values keep their sign here: -90 / 60 = -1.5 becomes -1, where rounding down would
    // give -2. NaN gives 0 and values out of range stop at the integer limits.
    const Case cases[] = {
        {1500, 25},
        {59, 0},
        {89, 1},
        {3600, 60},
        {-90, -1},
        {kNaN, 0},
        {kInfinity, std::numeric_limits<std::int64_t>::max()},
        {-kInfinity, std::numeric_limits<std::int64_t>::min()},
        {1e30, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(wholeMinutes(c.seconds), c.minutes);
    }
}

} // namespace
} // namespace ombrel
