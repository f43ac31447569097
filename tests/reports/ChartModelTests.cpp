/*
 * Feeds hand-made days, usage rows and numbers to the chart model functions and checks the
 * geometry and texts they return, without creating a widget. Times go in as seconds and come out
 * as hours for day columns and as minutes for hour bars. The axis cases settle the scale, and the
 * frame case turns values on such a scale into pixels. Colours are compared by address, so a theme
 * function has to return the same object on each call.
 */
#include "views/ChartModel.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

using namespace ombrel;
using namespace ombrel::ChartModel;
using namespace Qt::StringLiterals;

namespace {

// Locale and zone are pinned because weekday names, date texts and the day a moment falls on would
// otherwise follow the machine that runs the tests.
const ReportsState::DateStyle kStyle{QLocale(QLocale::English, QLocale::UnitedStates),
                                     QTimeZone::utc()};

// 2026-03-04 00:00 UTC, a Wednesday.
constexpr Date kWednesday = 794275200.0;

} // namespace

TEST(ChartModelColumns, StackInEachDaysOwnOrder)
{
    const std::vector<AnalyticsPoint> days = {
        {kWednesday - 86400, 0, 0, {}}, // nothing: no bar, a rule of no length
        {kWednesday,
         7200,
         5400,
         {{"Work", "Work", 3600},
          {"Uncategorized", "Uncategorized", 2700},
          {"Learning", "Learning", 900}}},
        {kWednesday + 86400, 600, 0, {{"Unheard of", "Unheard of", 600}}},
    };
    const std::vector<Column> columns = categoryColumns(days, kStyle);
    ASSERT_EQ(columns.size(), 3u);

    EXPECT_TRUE(columns[0].bars.empty());
    EXPECT_EQ(columns[0].ruleEnd, 0.0);
    EXPECT_EQ(columns[0].label, u"Tue"_s);

    const Column &wednesday = columns[1];
    EXPECT_EQ(wednesday.label, u"Wed"_s);
    ASSERT_EQ(wednesday.bars.size(), 3u);
    // Each segment starts where the one before it ended, in hours: 3600 s gives 0 to 1, 2700 s
    // gives 1 to 1.75, 900 s gives 1.75 to 2. The rule is not part of the stack; it comes from the
    // 5400 s, so it ends at 1.5.
    struct Expected
    {
        double from, to;
        const AdaptiveColor *color;
        QString label, value;
    };
    const Expected expected[] = {
        {0.0, 1.0, &OmbrelTheme::accent(), u"Mar 4, 2026, Work"_s, u"1h 0m"_s},
        {1.0, 1.75, &OmbrelTheme::muted(), u"Mar 4, 2026, Uncategorized"_s, u"45m"_s},
        {1.75, 2.0, &OmbrelTheme::violet(), u"Mar 4, 2026, Learning"_s, u"15m"_s},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(wednesday.bars[i].from, expected[i].from);
        EXPECT_DOUBLE_EQ(wednesday.bars[i].to, expected[i].to);
        EXPECT_EQ(wednesday.bars[i].color, expected[i].color);
        EXPECT_EQ(wednesday.bars[i].accessibleLabel, expected[i].label);
        EXPECT_EQ(wednesday.bars[i].accessibleValue, expected[i].value);
    }
    EXPECT_DOUBLE_EQ(wednesday.top(), 2.0);
    EXPECT_DOUBLE_EQ(wednesday.ruleEnd, 1.5);

    ASSERT_EQ(columns[2].bars.size(), 1u);
    EXPECT_EQ(columns[2].bars[0].color, &OmbrelTheme::muted()) << "an unknown category";
}

TEST(ChartModelColumns, AMonthIsLabelledByDayNumber)
{
    // Three days before the Wednesday is 1 March, so index 27 is 28 March.
    std::vector<AnalyticsPoint> days;
    for (int d = 0; d < 28; ++d)
        days.push_back({kWednesday - 3 * 86400 + d * 86400.0, 0, 0, {}});
    const std::vector<Column> columns = categoryColumns(days, kStyle);
    ASSERT_EQ(columns.size(), 28u);
    EXPECT_EQ(columns.front().label, u"1"_s);
    EXPECT_EQ(columns.back().label, u"28"_s);
}

TEST(ChartModelHours, TwentyFourPlacesAndNoneOutside)
{
    std::vector<UsageRow> rows;
    for (int h = 0; h < 24; ++h)
        rows.push_back({std::to_string(h), "", h == 9 ? 1800.0 : 0.0});
    // These ids lie just past either end of the day, and their 60 seconds must not add a place.
    rows.push_back({"24", "24:00", 60});
    rows.push_back({"-1", "", 60});
    const std::vector<HourBar> bars = hourBars(rows);
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_EQ(bars[9].hour, 9);
    EXPECT_DOUBLE_EQ(bars[9].minutes, 30.0);
    EXPECT_EQ(bars[9].accessibleValue, u"30m"_s);
}

TEST(ChartModelAxis, RoundStepsThatReachTheLargestValue)
{
    struct Case
    {
        double largest;
        double top;
        double step;
    };
    // The top is a whole number of steps: 7.3 goes up to 4 steps of 2 and 13 to 3 steps of 5,
    // while 1.5 already lies on a step and stays. Zero still gets a top of 1, so the axis keeps a
    // height.
    const Case cases[] = {
        {0, 1, 0.25},
        {2.0, 2.0, 0.5},
        {1.5, 1.5, 0.5},
        {7.3, 8, 2},
        {60, 60, 20},
        {0.1, 0.1, 0.025},
        {13, 15, 5},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.largest);
        const ValueAxis axis = valueAxis(c.largest);
        EXPECT_DOUBLE_EQ(axis.top, c.top);
        EXPECT_DOUBLE_EQ(axis.step, c.step);
        EXPECT_GE(axis.top, c.largest);
        EXPECT_DOUBLE_EQ(axis.ticks().back(), axis.top);
    }
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(tickLabel(1.5, 0.5, english), u"1.5"_s);
    EXPECT_EQ(tickLabel(2.0, 0.5, english), u"2"_s);
    EXPECT_EQ(tickLabel(0.25, 0.25, english), u"0.25"_s);
    EXPECT_EQ(tickLabel(20, 20, english), u"20"_s);
}

TEST(ChartModelFrame, BarsAndRuleInsideThePlot)
{
    const PlotFrame frame{QRectF(40, 10, 300, 200), 3, ValueAxis{2, 0.5}};
    // The plot is 200 high for 2 units, so a unit is 100 and the baseline is at 210; 1 to 2
    // therefore runs from y 110 up to 10. Three columns share 300, so column 1 is centred at 40 +
    // 150.
    const QRectF bar = frame.barRect(1, 1.0, 2.0);
    EXPECT_DOUBLE_EQ(bar.top(), 10.0);
    EXPECT_DOUBLE_EQ(bar.bottom(), 110.0);
    EXPECT_DOUBLE_EQ(bar.center().x(), 190.0);
    const QLineF rule = ruleLine(frame, 1, 1.5);
    EXPECT_DOUBLE_EQ(rule.y1(), 210.0);
    EXPECT_DOUBLE_EQ(rule.y2(), 60.0);
    EXPECT_DOUBLE_EQ(ruleLine(frame, 0, 0).length(), 0.0);
}
