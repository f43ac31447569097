/*
 * Pins down how a length in seconds becomes a short text and a count of whole minutes, including
 * negative, infinite and NaN input.
 */
#include "views/DurationText.h"

#include <gtest/gtest.h>

#include <limits>

namespace ombrel {
namespace {

TEST(DurationText, ShortTextOfASpan)
{
    // Each unit is cut, not rounded: 59.99 stays 59s and 3599 stays 59m. Hours do not roll into
    // days, so 90000 gives 25h.
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {0, "0s"},
        {59.99, "59s"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h 0m"},
        {3660, "1h 1m"},
        {7199, "1h 59m"},
        {90000, "25h 0m"},
        {-0.5, "0s"},
        {-120, "0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
        {-std::numeric_limits<double>::infinity(), "0s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatDuration(c.seconds).toStdString(), c.text);
    }
}

TEST(DurationText, HugeSpansStillGiveAText)
{
    EXPECT_FALSE(formatDuration(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_FALSE(formatDuration(1e300).isEmpty());
    // A plain cast of 1e300 to an integer type is undefined in C++, so the value has to be bounded
    // before it is converted.
    EXPECT_GT(wholeMinutes(1e300), 0);
}

TEST(DurationText, WholeMinutesTruncate)
{
    EXPECT_EQ(wholeMinutes(1500), 25);
    EXPECT_EQ(wholeMinutes(59), 0);
    EXPECT_EQ(wholeMinutes(89), 1);
    EXPECT_EQ(wholeMinutes(3600), 60);
    EXPECT_EQ(wholeMinutes(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
} // namespace ombrel
