/*
 * Checks the texts that SharedTotals makes from the snapshots of several devices: durations,
 * device count, focus and activity totals, and footer. Spans are placed relative to one fixed
 * refresh time, and calendar and locale are fixed too, so the expected strings do not depend on
 * the machine.
 */
#include "views/SharedTotals.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ombrel {
namespace {

using namespace Qt::StringLiterals;

// Date counts seconds from 2001-01-01 00:00 UTC: 9191 days and 9 hours.
constexpr Date kRefreshed = 794134800.0; // 2026-03-02 09:00 UTC
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;

// DeviceMetrics takes the activity spans first and the focus spans second, the reverse of the
// parameters here. Both spans begin at `start`.
DeviceMetrics focused(Date start, double seconds, double activeSeconds)
{
    return DeviceMetrics({TimeSpan(start, start + activeSeconds)},
                         {TimeSpan(start, start + seconds)});
}

SharedTotals::Texts textsOf(const std::vector<DeviceMetrics> &snapshots)
{
    const std::optional<SharedTotals::Texts> texts = SharedTotals::texts(
        snapshots, kRefreshed, Calendar::utc(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(texts);
    // The expectation above does not end the test, so a missing value becomes empty texts instead
    // of an access to an empty optional.
    return texts.value_or(SharedTotals::Texts{});
}

TEST(SharedTotals, DurationShowsAtMostTheTwoLargestUnitsCutTowardZero)
{
    // Only neighbouring units pair up: 3601 s is "1h", not "1h 1s". Hours are the largest unit, so
    // 90000 s gives 25h, not a day.
    const std::pair<double, const char *> cases[] = {
        {0, "0s"},
        {0.9, "0s"},
        {45, "45s"},
        {59.99, "59s"},
        {60, "1m"},
        {65, "1m 5s"},
        {3600, "1h"},
        {3601, "1h"},
        {3660, "1h 1m"},
        {3725.9, "1h 2m"},
        {90000, "25h"},
        {-5, "0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
        {std::numeric_limits<double>::infinity(), "0s"},
    };
    for (const auto &[seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(SharedTotals::duration(seconds), QString::fromUtf8(text));
    }
    // A finite value too large for 64 bits is held at the largest signed one, 9223372036854775807
    // s, whereas infinity gives "0s".
    EXPECT_EQ(SharedTotals::duration(1e300), u"2562047788015215h 30m"_s);
}

TEST(SharedTotals, NothingShowsBeforeTheFirstRefresh)
{
    EXPECT_EQ(SharedTotals::texts({focused(kRefreshed - kHour, kHour, kHour)},
                                  std::nullopt,
                                  Calendar::utc(),
                                  QLocale::c()),
              std::nullopt);
}

TEST(SharedTotals, TheHeaderCountsEverySnapshot)
{
    const DeviceMetrics none;
    // Passed twice below: equal snapshots still count as two devices.
    const DeviceMetrics old = focused(kRefreshed - 30 * kDay, kHour, kHour);
    EXPECT_EQ(textsOf({}).header, u"Last 7 days · 0 devices"_s);
    EXPECT_EQ(textsOf({none}).header, u"Last 7 days · 1 device"_s);
    // Devices with no time in the window count as well.
    EXPECT_EQ(textsOf({none, old, old}).header, u"Last 7 days · 3 devices"_s);
}

TEST(SharedTotals, OverlappingTimeOfTwoDevicesCountsOnce)
{
    const SharedTotals::Texts texts = textsOf({
        focused(kRefreshed - 3 * kHour, kHour, 2 * kHour),
        focused(kRefreshed - 3 * kHour, kHour, kHour),
        // Half an hour more of activity, touching the first device's.
        focused(kRefreshed - kHour, 0, 1800),
    });
    // Focus is 06:00 to 07:00 on both devices. Activity joins 06:00 to 08:00 with 08:00 to 08:30.
    EXPECT_EQ(texts.focus, u"1h"_s);
    EXPECT_EQ(texts.activity, u"2h 30m"_s);
}

TEST(SharedTotals, TheWindowIsTheSevenDaysBeforeTheRefresh)
{
    const SharedTotals::Texts texts = textsOf({
        // Two days of focus that started eight days before the refresh: one lies inside.
        focused(kRefreshed - 8 * kDay, 2 * kDay, 0),
        // Time after the refresh (a clock that was ahead) is not counted.
        DeviceMetrics({TimeSpan(kRefreshed, kRefreshed + kHour)}, {}),
    });
    // Focus runs from Feb 22 to Feb 24, 09:00 each, and the window opens on Feb 23 at 09:00.
    EXPECT_EQ(texts.focus, u"24h"_s);
    EXPECT_EQ(texts.activity, u"0s"_s);
    EXPECT_EQ(texts.footer,
              u"Read Mar 2, 2026, 9:00 AM. Overlaps count once. Timer time includes time away "
              u"from the "
              u"screen."_s);
}

} // namespace
} // namespace ombrel
