/*
 * These table-driven tests check the settings rules that need no window: the text form of a pane,
 * the steps a stepper offers, the span of whole days a deletion covers, and the texts and enabled
 * controls. Expected dates come from one helper that turns a local wall-clock time into the
 * seconds the rules work in. No model or store is created, so the tests share no state and can run
 * in any order.
 */
#include "views/settings/SettingsState.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

// The instant of `day` at `hours`:`minutes` local time in `zone`.
Date at(const QDate &day, int hours, int minutes, const char *zone)
{
    // The zone decides which instant a wall-clock time means: 22:00 on 3 March in New York is
    // 03:00 UTC on 4 March. Qt counts from 1970 and Date from 2001, so the constant shifts the
    // origin; midnight UTC on 1 January 2001 becomes 0. Whole seconds are exact in a double, which
    // is why the tests below may compare with EXPECT_EQ.
    const QDateTime when(day, QTime(hours, minutes), QTimeZone(QByteArray(zone)));
    return static_cast<double>(when.toSecsSinceEpoch()) - kSecondsFrom1970To2001;
}

TEST(SettingsPane, RawValuesAreTheTitlesAndOnlyThoseParse)
{
    const struct
    {
        // Matching is exact, including case and spaces. The enumerator's own name "apps" does not
        // parse, nor does "Apps &sites", which lacks a single space, nor a null string.
        QString raw;
        std::optional<SettingsPane> pane;
    } cases[] = {
        {u"Focus"_s, SettingsPane::focus},
        {u"Appearance"_s, SettingsPane::appearance},
        {u"Tracking"_s, SettingsPane::tracking},
        {u"Apps & sites"_s, SettingsPane::apps},
        {u"Data"_s, SettingsPane::data},
        {u"apps"_s, std::nullopt},
        {u"focus"_s, std::nullopt},
        {u"Apps &sites"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        EXPECT_EQ(settingsPaneFromRaw(c.raw), c.pane);
        // Only a row that parses has a pane to turn back into text; for those the round trip must
        // give the same string.
        if (c.pane) {
            EXPECT_EQ(title(*c.pane), c.raw);
        }
    }
    // The picker's order is the declared one.
    std::vector<SettingsPane> order(allSettingsPanes().begin(), allSettingsPanes().end());
    EXPECT_EQ(order,
              (std::vector<SettingsPane>{SettingsPane::focus,
                                         SettingsPane::appearance,
                                         SettingsPane::tracking,
                                         SettingsPane::apps,
                                         SettingsPane::data}));
}

TEST(SettingsState, StepsStayInsideTheRangeWhateverIsStored)
{
    using SettingsState::StepRange;
    const struct
    {
        StepRange range;
        std::int64_t value;
        // An empty optional means the step is not offered. The neighbour is brought into the range
        // first: from 200 with an upper end of 60, down gives 60 rather than 199, and up gives
        // nothing. From 0 with a lower end of 1, up gives 1 and down gives nothing.
        std::optional<std::int64_t> up, down;
    } cases[] = {
        {SettingsState::kFocusMinutes, 25, 26, 24},
        {SettingsState::kFocusMinutes, 1, 2, std::nullopt},
        {SettingsState::kFocusMinutes, 120, std::nullopt, 119},
        {SettingsState::kShortBreakMinutes, 60, std::nullopt, 59},
        {SettingsState::kIdleMinutes, 30, std::nullopt, 29},
        {SettingsState::kIdleMinutes, 1, 2, std::nullopt},
        // A stored 30 s custom timer shows 0 min: up comes back into the range.
        {SettingsState::kFocusMinutes, 0, 1, std::nullopt},
        // Stored beyond the range: a step down lands on the upper end, never past it.
        {SettingsState::kShortBreakMinutes, 200, std::nullopt, 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.range.up(c.value), c.up);
        EXPECT_EQ(c.range.down(c.value), c.down);
    }
    // Seconds are cut to whole minutes, never rounded: 3599.9 s is 59.998 minutes and shows as 59.
    EXPECT_EQ(SettingsState::minutesShown(90), 1);
    EXPECT_EQ(SettingsState::minutesShown(30), 0);
    EXPECT_EQ(SettingsState::minutesShown(3599.9), 59);
    EXPECT_EQ(SettingsState::timerStepperLabel(u"Short break"_s, 5), u"Short break: 5 min"_s);
    EXPECT_EQ(SettingsState::idleStepperLabel(5), u"Idle after 5 minutes"_s);
}

TEST(SettingsState, SelectedDaysCoverWholeLocalDays)
{
    const struct
    {
        const char *name;
        const char *zone;
        Date from, through;
        // The span runs from the first local midnight up to the midnight after the last day, so 3
        // through 5 March ends at 00:00 on 6 March. The New York row would give 4 March if the
        // days were taken in UTC. The Madrid rows add 23 or 25 hours, because adding a fixed 86400
        // seconds would miss the next midnight by an hour.
        Date start, end;
    } cases[] = {
        {"one day, times of day ignored",
         "UTC",
         at(QDate(2026, 3, 2), 9, 0, "UTC"),
         at(QDate(2026, 3, 2), 9, 0, "UTC"),
         at(QDate(2026, 3, 2), 0, 0, "UTC"),
         at(QDate(2026, 3, 3), 0, 0, "UTC")},
        {"3 through 5 March",
         "UTC",
         at(QDate(2026, 3, 3), 17, 30, "UTC"),
         at(QDate(2026, 3, 5), 6, 15, "UTC"),
         at(QDate(2026, 3, 3), 0, 0, "UTC"),
         at(QDate(2026, 3, 6), 0, 0, "UTC")},
        {"From after Through: the From day alone",
         "UTC",
         at(QDate(2026, 3, 8), 10, 0, "UTC"),
         at(QDate(2026, 3, 5), 23, 59, "UTC"),
         at(QDate(2026, 3, 8), 0, 0, "UTC"),
         at(QDate(2026, 3, 9), 0, 0, "UTC")},
        {"local days, not UTC ones",
         "America/New_York",
         at(QDate(2026, 3, 3), 22, 0, "America/New_York"),
         at(QDate(2026, 3, 3), 23, 0, "America/New_York"),
         at(QDate(2026, 3, 3), 0, 0, "America/New_York"),
         at(QDate(2026, 3, 4), 0, 0, "America/New_York")},
        {"spring forward: 23 hours",
         "Europe/Madrid",
         at(QDate(2026, 3, 29), 12, 0, "Europe/Madrid"),
         at(QDate(2026, 3, 29), 12, 0, "Europe/Madrid"),
         at(QDate(2026, 3, 29), 0, 0, "Europe/Madrid"),
         at(QDate(2026, 3, 29), 0, 0, "Europe/Madrid") + 23 * 3600.0},
        {"fall back: 25 hours",
         "Europe/Madrid",
         at(QDate(2026, 10, 25), 12, 0, "Europe/Madrid"),
         at(QDate(2026, 10, 25), 12, 0, "Europe/Madrid"),
         at(QDate(2026, 10, 25), 0, 0, "Europe/Madrid"),
         at(QDate(2026, 10, 25), 0, 0, "Europe/Madrid") + 25 * 3600.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Calendar calendar(c.zone, 2);
        const auto days = SettingsState::selectedDays(c.from, c.through, calendar);
        // Stops the test before the empty optional is dereferenced; the rows after a failing one
        // are then not run.
        ASSERT_TRUE(days.has_value());
        EXPECT_EQ(days->start, c.start);
        EXPECT_EQ(days->end, c.end);
    }
    // A date the calendar cannot place erases nothing rather than something made up.
    EXPECT_FALSE(SettingsState::selectedDays(std::nan(""), 0, Calendar::utc()).has_value());
}

TEST(SettingsState, TextsAndAvailability)
{
    EXPECT_EQ(SettingsState::deleteTitle(true), u"Delete all history?"_s);
    EXPECT_EQ(SettingsState::deleteTitle(false), u"Delete selected history?"_s);
    // Only Chrome has an entry, so Firefox stands for a browser without a recorded status and gets
    // the default text.
    const QMap<QString, QString> statuses{{u"com.google.Chrome"_s, u"Connected"_s}};
    EXPECT_EQ(SettingsState::browserStatusText(statuses, u"com.google.Chrome"_s), u"Connected"_s);
    EXPECT_EQ(SettingsState::browserStatusText(statuses, u"org.mozilla.firefox"_s),
              u"Open the browser to grant access"_s);
    const QStringList version = SettingsState::versionLine().split(u" · "_s);
    // The indexing below needs the four parts to exist. The second one is only required to be
    // non-empty, so a new version number does not break the test.
    ASSERT_EQ(version.size(), 4);
    EXPECT_EQ(version[0], u"Tarvel Focus"_s);
    EXPECT_FALSE(version[1].isEmpty());

    // The arguments are preview first, then a failed history store. Preview switches off all the
    // controls listed here but leaves export on; a failed store switches off export and deletion
    // and leaves notifications and the account on.
    const auto preview = SettingsState::availability(true, false);
    EXPECT_FALSE(preview.notifications || preview.trackingSwitch || preview.browserSwitches ||
                 preview.launchAtLogin || preview.account || preview.deleteHistory);
    EXPECT_TRUE(preview.exportHistory);
    const auto failed = SettingsState::availability(false, true);
    EXPECT_FALSE(failed.exportHistory || failed.deleteHistory);
    EXPECT_TRUE(failed.notifications && failed.account);
    const auto normal = SettingsState::availability(false, false);
    EXPECT_TRUE(normal.exportHistory && normal.deleteHistory && normal.launchAtLogin);
}

} // namespace
} // namespace ombrel
