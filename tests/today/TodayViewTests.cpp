/*
 * Fills a history store on disk, starts the model on that file and checks what the Today page then
 * shows: tiles, rows, footnote, timer card, storage line, scrolling and keyboard focus. The
 * fixture does this in a fixed order, because the model has to find the intervals when it starts.
 * The tests look widgets up by object name and run pending events after a change before reading
 * them. The last test needs no model and hands its reports straight to the tile widget.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "IntervalRows.h"
#include "TemporaryFolder.h"

#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"
#include "views/DateText.h"
#include "views/MetricSummary.h"
#include "views/TimerView.h"
#include "views/TodayView.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTime>

#include <QLineEdit>

#include <QApplication>

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace ombrel {
namespace {

using test::AppModelHarness;
using test::child;
using test::intervalRows;
using test::shows;

QLabel *label(const QWidget &root, const QString &name)
{
    return child<QLabel>(root, name);
}

constexpr Date kNow = AppModelHarness::kStart; // Monday 09:00 UTC
// Dates count in seconds: nine hours back from 09:00 is midnight, so intervals before this belong
// to yesterday.
constexpr Date kDayStart = kNow - 9 * 3600;

// The number only picks the app, in a cycle of seven: 3, 10 and 17 give App3. Tests that add a
// rule for one app therefore hit every seventh row.
ActivityInterval interval(int n, Date start, Date end)
{
    const std::string app = "App" + std::to_string(n % 7);
    return ActivityInterval{Uuid::random(),
                            ActivityIdentity{"org.example." + app, app, std::nullopt},
                            TimeSpan(start, end)};
}

// A model started on a store holding `count` intervals of today, two minutes each, a minute
// apart, the newest ending at 08:00, and one from yesterday.
struct TodayFixture
{
    // Call it before touching the page, which does not exist until then. The default preferences
    // mark the onboarding as done; a test passes its own JSON to switch on further parts of the
    // page.
    void startWith(int count, const std::string &preferences = R"({"onboardingCompleted":true})")
    {
        // Yesterday's interval runs from 22:00 to 23:00, so a page that ignored the start of the
        // day would show it even when the count is 0.
        std::vector<ActivityInterval> stored{interval(99, kDayStart - 7200, kDayStart - 3600)};
        for (int i = 0; i < count; ++i) {
            // Interval 0 runs from 07:58 to 08:00 and interval 1 from 07:55 to 07:57. The largest
            // count used here, 120, reaches back to 02:01 and so still fits into today.
            const Date end = kNow - 3600 - i * 180.0;
            stored.push_back(interval(i, end - 120, end));
        }
        const auto file = folder.path() / "history.store";
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint(stored, {}, TimerSnapshot{}, {});
        // File and preferences have to be in place before the start, since the page is built on
        // whatever the started model holds.
        h.historyStores.file = file;
        h.setPreferences(preferences);
        h.start();
        page = std::make_unique<TodayView>(*h.model, h.views());
        page->resize(900, 800);
        page->show();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the page goes before the model it was built on, and
    // the folder goes last, after the harness that uses the file in it.
    test::TemporaryFolder folder;
    AppModelHarness h;
    std::unique_ptr<TodayView> page;
};

TEST(TodayPage, ANewDayStartsEmptyWithZeroTiles)
{
    TodayFixture t;
    t.startWith(0);
    EXPECT_TRUE(shows(*t.page, u"todayEmptyState"_s));
    EXPECT_TRUE(intervalRows(*t.page).empty());
    EXPECT_EQ(label(*t.page, u"screenTimeValue"_s)->text(), u"0s"_s);
    EXPECT_EQ(label(*t.page, u"activeFocusValue"_s)->text(), u"0s"_s);
    EXPECT_EQ(label(*t.page, u"pomodorosValue"_s)->text(), u"0"_s);
    EXPECT_FALSE(shows(*t.page, u"screenTimeComparison"_s));
    // The default preferences name no daily focus goal, so there is no line for one.
    EXPECT_FALSE(shows(*t.page, u"dailyFocus"_s));
    EXPECT_FALSE(shows(*t.page, u"storageLine"_s));
    EXPECT_EQ(label(*t.page, u"activityDay"_s)->text(), DateText::monthDay(QDate(2026, 3, 2)));
}

TEST(TodayPage, TheCardKeepsItsHeightWhateverTheDayHolds)
{
    // A page taller than the window must scroll, not squeeze the card as the first rows arrive.
    std::optional<int> height;
    for (int stored : {0, 2, 5, 100}) {
        SCOPED_TRACE(stored);
        TodayFixture fixture;
        fixture.startWith(stored);
        TimerView *card = child<TimerView>(*fixture.page, u"timerCard"_s);
        EXPECT_GE(card->height(), card->sizeHint().height());
        // The first pass has nothing to compare with and only records the height; each later pass
        // must match the one before it.
        if (height) {
            EXPECT_EQ(card->height(), *height);
        }
        height = card->height();
    }
}

TEST(TodayPage, OneHundredRowsOfTheNewestAndTheFootnoteBeyond)
{
    struct Case
    {
        int stored;
        std::size_t rows;
        bool footnote;
    };
    // The two counts sit on either side of the limit: 100 intervals fit exactly, and the 101st
    // adds the footnote but no row.
    for (const Case c : {Case{100, 100, false}, Case{101, 100, true}}) {
        SCOPED_TRACE(c.stored);
        TodayFixture fixture;
        fixture.startWith(c.stored);
        // The rows come in display order, so the front one is interval 0, whose time label shows
        // its start, 07:58.
        const std::vector<IntervalRowView *> rows = intervalRows(*fixture.page);
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(shows(*fixture.page, u"intervalFootnote"_s), c.footnote);
        EXPECT_FALSE(shows(*fixture.page, u"todayEmptyState"_s));
        // Newest first; yesterday's interval never appears.
        EXPECT_EQ(label(*rows.front(), u"intervalTime"_s)->text(), u"07:58"_s);
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_NE(label(*rows[i], u"intervalTitle"_s)->text(), u"App99"_s);
    }
}

TEST(TodayPage, AnUnchangedTickTouchesNoRowAndKeepsTheScrollPosition)
{
    TodayFixture t;
    // Twenty intervals more than the page shows, so that rows taken away further down can be
    // replaced from the rest.
    t.startWith(120);
    ASSERT_EQ(intervalRows(*t.page).size(), 100U);
    t.page->verticalScrollBar()->setValue(900);
    const std::uint64_t before = t.page->rowChanges();
    // These are the widgets themselves. Comparing the pointers later proves that rows were kept,
    // not rebuilt with equal text.
    const std::vector<IntervalRowView *> rows = intervalRows(*t.page);
    for (int i = 0; i < 3; ++i)
        t.h.advance(1);
    EXPECT_EQ(t.page->rowChanges(), before);
    EXPECT_EQ(intervalRows(*t.page), rows);
    EXPECT_EQ(t.page->verticalScrollBar()->value(), 900);

    // A rule that changes a category renames the subtitle of the rows already shown, and only
    // of those rows.
    ASSERT_TRUE(t.h.model->addRule(
        TrackingRule::Kind::app, "org.example.App3", ActivityCategory::learning, false));
    QCoreApplication::processEvents();
    // Of intervals 0 to 99, App3 owns 3, 10 and so on up to 94, which makes 14 rows. The change
    // counter must grow by exactly the number found here.
    std::size_t renamed = 0;
    for (IntervalRowView *row : intervalRows(*t.page))
        if (label(*row, u"intervalTitle"_s)->text() == u"App3"_s) {
            EXPECT_EQ(label(*row, u"intervalSubtitle"_s)->text(), u"App3 · Learning"_s);
            ++renamed;
        }
    EXPECT_EQ(t.page->rowChanges() - before, renamed);
    EXPECT_EQ(intervalRows(*t.page), rows);

    // Excluding an app takes its rows away and moves the others up without remaking them.
    ASSERT_TRUE(t.h.model->addRule(
        TrackingRule::Kind::app, "org.example.App0", ActivityCategory::other, true));
    QCoreApplication::processEvents();
    for (IntervalRowView *row : intervalRows(*t.page))
        EXPECT_NE(label(*row, u"intervalTitle"_s)->text(), u"App0"_s);
    // App0 owns 18 of the 120 intervals, 0, 7 and so on up to 119. The 102 that remain still fill
    // the page, and the former second row, interval 1, is now at the front.
    EXPECT_EQ(intervalRows(*t.page).size(), 100U);
    EXPECT_EQ(intervalRows(*t.page).front(), rows[1]);
}

TEST(TodayPage, StorageFailureShowsTheLineAndHidesTheDailyFocus)
{
    TodayFixture t;
    // The goal of 30 minutes brings up the daily focus line, which the failure must then hide.
    // Stored app intervals add nothing to it, hence 0 of 30.
    t.startWith(3, R"({"onboardingCompleted":true,"dailyFocusMinutes":30})");
    ASSERT_TRUE(shows(*t.page, u"dailyFocus"_s));
    EXPECT_EQ(label(*t.page, u"dailyFocus"_s)->text(), u"0 of 30 min focus today"_s);
    t.h.model->handleStorageFailure(std::runtime_error("disk full"),
                                    AppModel::StorageTask::writeHistory);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows(*t.page, u"storageLine"_s));
    EXPECT_FALSE(shows(*t.page, u"dailyFocus"_s));
    // The model keeps what it holds: the list stays.
    EXPECT_EQ(intervalRows(*t.page).size(), 3U);
}

TEST(TodayPage, TheFocusMovesByTabAlwaysInViewAndNeverToThePageItself)
{
    TodayFixture t;
    t.startWith(30, R"({"onboardingCompleted":true,"taskEnabled":true})");
    // The low window leaves part of the page outside the viewport, so moving the focus has to
    // scroll.
    t.page->resize(700, 320);
    QApplication::setActiveWindow(t.page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.page.get()));
    EXPECT_EQ(t.page->focusPolicy(), Qt::NoFocus) << "the page is no Tab stop of its own";
    QWidget *viewport = t.page->viewport();
    t.page->widget()->findChild<QLineEdit *>()->setFocus(Qt::TabFocusReason);
    int stops = 0;
    // Tabs on until the focus is back at the first widget, or gives up after 20. The last step
    // breaks before the count goes up, so a ring of four widgets ends with 3, the least accepted
    // below.
    for (QWidget *first = QApplication::focusWidget(); stops < 20; ++stops) {
        QWidget *now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        ASSERT_NE(now, t.page.get());
        QCoreApplication::processEvents();
        // Mapped to viewport coordinates, the whole widget has to lie inside, not just a corner of
        // it.
        const QRect shown(now->mapTo(viewport, QPoint(0, 0)), now->size());
        EXPECT_TRUE(viewport->rect().contains(shown))
            << now->metaObject()->className() << " " << now->objectName().toStdString();
        QTest::keyClick(now, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    EXPECT_GE(stops, 3);
}

TEST(MetricSummaryWidget, ComparisonLinesOnlyWithAPriorSpan)
{
    MetricSummary summary;
    MetricsReport current;
    current.screenSeconds = 3600;
    current.focusSeconds = 2700;
    current.completedPomodoros = 2;
    MetricsReport previous;
    previous.screenSeconds = 2700;
    previous.focusSeconds = 3600;
    previous.completedPomodoros = 3;

    // Without the second report the two time tiles show no comparison, while the pomodoro tile
    // still names the earlier count.
    summary.setReports(current, std::nullopt, previous);
    EXPECT_FALSE(shows(summary, u"screenTimeComparison"_s));
    EXPECT_FALSE(shows(summary, u"activeFocusComparison"_s));
    EXPECT_TRUE(shows(summary, u"pomodorosComparison"_s));
    EXPECT_EQ(label(summary, u"pomodorosComparison"_s)->text(), u"Previously 3"_s);

    // Screen time is 3600 against 2700 seconds, so +15m; focus is 2700 against 3600, so 15m less,
    // written with the minus sign U+2212 and not a hyphen.
    summary.setReports(current, current, previous);
    EXPECT_EQ(label(summary, u"screenTimeValue"_s)->text(), u"1h 0m"_s);
    EXPECT_EQ(label(summary, u"screenTimeComparison"_s)->text(), u"+15m vs previous"_s);
    EXPECT_EQ(label(summary, u"activeFocusComparison"_s)->text(), u"\u221215m vs previous"_s);
    EXPECT_EQ(child<QWidget>(summary, u"metricTile1"_s)->accessibleName(),
              u"Active focus, 45m, \u221215m vs previous"_s);
}

} // namespace
} // namespace ombrel
