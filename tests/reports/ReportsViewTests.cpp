/*
 * Drives the reports page and its charts as a user or a screen reader would: real clicks, grabbed
 * pixels and accessible elements. Page tests share a fixture that writes a small history file,
 * then starts a model on it through the harness and builds the view on that model. Widgets are
 * looked up by object name, so those names are part of what is tested. The chart tests need no
 * model; they set data on a chart directly and compare what it paints and reports with the theme
 * colours and the plot frame.
 */
#include "AppModelHarness.h"
#include "Children.h"
#include "FakeSystemColorScheme.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "TemporaryFolder.h"
#include "kit/ViewKit.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "store/HistoryStore.h"
#include "views/ActivityCharts.h"
#include "views/MetricSummary.h"
#include "views/OmbrelStyle.h"
#include "views/ReportsView.h"
#include "views/SharedTotals.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace ombrel;
using namespace ombrel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr Date kNow = AppModelHarness::kStart; // Monday 2026-03-02 09:00 UTC
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// The app string serves as both of the identity's texts, and each call makes a new id, so two
// equal spans are still two records.
ActivityInterval interval(const char *app, Date start, Date end)
{
    return {Uuid::random(), ActivityIdentity{app, app, std::nullopt}, TimeSpan(start, end)};
}

// One unbroken segment that ends with the session. It counts as completed once the length reaches
// the planned 1500 seconds, so 1500 itself is enough and a shorter one has ended early.
FocusSession focusSession(Date start, double length)
{
    return FocusSession(Uuid::random(),
                        SessionKind::focus,
                        start,
                        1500,
                        {TimeSpan(start, start + length)},
                        start + length,
                        length >= 1500);
}

// Saves the page's look when OMBREL_REPORTS_PNG names a folder, for a person to look at.
void keepPicture(QWidget &widget, const char *name)
{
    // The layouts asked for by the last refresh are done first.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The layout passes above run whether or not the variable is set, so a test takes the same
    // path with and without pictures.
    if (const char *folder = std::getenv("OMBREL_REPORTS_PNG"))
        widget.grab().save(QString::fromUtf8(folder) + u'/' + QString::fromUtf8(name) + u".png"_s);
}

// The segment of the page's interval control that picks `period`.
QAbstractButton *periodButton(const ReportsView &view, ReportPeriod period)
{
    // A string view need not end in a zero byte, so its length is passed along with its data.
    const std::string_view raw = rawValue(period);
    return child<QAbstractButton>(
        view, u"period"_s + QString::fromUtf8(raw.data(), qsizetype(raw.size())));
}

// Gives each test its own history file: an hour of text editing on Monday from 07:00, two hours of
// browsing on Sunday from 06:00, and one full focus session on Monday at 07:00. A test calls
// h.start() itself, so it can still change the file or the surroundings before the model reads
// anything.
class ReportsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts are American English, and this default is process-wide, so it is set
        // before any view is built.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        file = folder.path() / "history.store";
        HistoryStore store = platform::openHistoryFile(file);
        store.checkpoint(
            {interval("org.gnome.TextEditor", kNow - 2 * kHour, kNow - kHour),
             interval("org.mozilla.firefox", kNow - kDay - 3 * kHour, kNow - kDay - kHour)},
            {},
            {},
            {focusSession(kNow - 2 * kHour, 1500)});
        h.historyStores.file = file;
    }

    // Members are destroyed in reverse order, so the harness goes first and the folder that holds
    // its file goes last. Moving the folder below the harness would turn that round.
    TemporaryFolder folder;
    std::filesystem::path file;
    AppModelHarness h;
};

} // namespace

TEST_F(ReportsPage, AfterAStorageFailureExportIsOffAndTheReportStays)
{
    AppModel &model = h.start();
    ReportsView view(model);
    view.resize(900, 1400);
    view.show();
    ASSERT_TRUE(model.analytics());
    EXPECT_TRUE(child<QPushButton>(view, u"exportCSV"_s)->isEnabled());
    // isVisibleTo() asks whether the widget would show if the view did, so the answer does not
    // hang on the window system having mapped the window yet.
    EXPECT_FALSE(child<QWidget>(view, u"storageNotice"_s)->isVisibleTo(&view));

    // The store is gone under the model: the next reload fails.
    std::filesystem::remove(file);
    // A directory takes over the file's name, so nothing can quietly create a fresh, empty store
    // there and make the reload succeed.
    std::filesystem::create_directory(file);
    model.handleStorageFailure(std::runtime_error("disk gone"), AppModel::StorageTask::readHistory);
    QCoreApplication::processEvents();

    EXPECT_FALSE(child<QPushButton>(view, u"exportCSV"_s)->isEnabled());
    EXPECT_TRUE(child<QWidget>(view, u"storageNotice"_s)->isVisibleTo(&view));
    EXPECT_TRUE(child<QPushButton>(view, u"retryStorage"_s)->isVisibleTo(&view));
    EXPECT_TRUE(child<QWidget>(view, u"reportContent"_s)->isVisibleTo(&view))
        << "the last report stays below";
    // Kept so that the click below can be shown to have made a new report, not merely left the old
    // one standing.
    const QString before = child<QLabel>(view, u"comparisonPrevious"_s)->text();

    // A new period is still a new report, made from what is in memory.
    QTest::mouseClick(periodButton(view, ReportPeriod::day), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_NE(child<QLabel>(view, u"comparisonPrevious"_s)->text(), before);
    EXPECT_EQ(child<QLabel>(view, u"activityTitle"_s)->text(), u"Activity by hour"_s);
    // Monday has the hour of text editing, so the day report has something to draw and the hour
    // chart takes the place of the day chart.
    EXPECT_TRUE(child<HourChart>(view, u"hourChart"_s)->isVisibleTo(&view));
    EXPECT_FALSE(
        child<CategoryActivityChart>(view, u"categoryActivityChart"_s)->isVisibleTo(&view));
    keepPicture(view, "reports-storage-failure");
}

TEST_F(ReportsPage, TodayReloadsEvenWhenAlreadyToday)
{
    AppModel &model = h.start();
    ReportsView view(model);
    view.resize(900, 1400);
    view.show();
    ASSERT_TRUE(model.analytics());
    const double before = model.analytics()->current.screenSeconds;

    // Written by someone else after the last read: only a reload can see it.
    HistoryStore(platform::openHistoryFile(file))
        .checkpoint(
            {interval("org.gnome.Terminal", kNow - 5 * kHour, kNow - 4 * kHour)}, {}, {}, {});
    // The spy starts before the click. The date does not change, since the page is already on
    // today, yet the signal must come once: it marks the request, not a new value.
    QSignalSpy dates(&model, &AppModel::reportDateChanged);
    QTest::mouseClick(child<QPushButton>(view, u"today"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dates.count(), 1);
    // The added hour, 04:00 to 05:00, does not overlap the one from 07:00, so it counts in full.
    // If the click had reused the report in memory, the total would still equal the earlier one.
    EXPECT_DOUBLE_EQ(model.analytics()->current.screenSeconds, before + kHour);
    EXPECT_EQ(child<QDateEdit>(view, u"reportDate"_s)->date(), QDate(2026, 3, 2));
    // The picker's last allowed day is today, which is what makes later days unpickable.
    EXPECT_EQ(child<QDateEdit>(view, u"reportDate"_s)->maximumDate(), QDate(2026, 3, 2));

    // Clicking the period already chosen reloads too.
    QSignalSpy periods(&model, &AppModel::reportPeriodChanged);
    QTest::mouseClick(periodButton(view, model.reportPeriod()), Qt::LeftButton);
    // As with the date, the signal is expected although the period stays the same.
    EXPECT_EQ(periods.count(), 1);

    // A new second is no pick: the picker's own updates never assign the model.
    h.advance(1.0);
    // Still the one signal from the click on Today: neither the period click nor the clock tick
    // sent the date again.
    EXPECT_EQ(dates.count(), 1);
    keepPicture(view, "reports-week");
}

TEST_F(ReportsPage, TheCalendarTakesThePageColoursAndShowsLaterDaysAsNotPickable)
{
    test::FakeSystemColorScheme desktop(ColorScheme::light);
    AppearanceResolver::current().setSystemColorScheme(&desktop);
    AppModel &model = h.start();
    ReportsView view(model);
    view.show();
    QCalendarWidget *calendar = child<QDateEdit>(view, u"reportDate"_s)->calendarWidget();
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    // Finds a day by its printed number. The grid can also show the first days of the next month
    // at the bottom, so a number up to 7 is accepted in rows 1 and 2 alone; that way 2 March is
    // not taken for 2 April. Row 0 holds the weekday names.
    const auto cellOf = [&](const QDate &date) {
        // The table lays out the shown month in weeks after a header row and column.
        for (int row = 0; row < days->model()->rowCount(); ++row)
            for (int column = 0; column < days->model()->columnCount(); ++column) {
                const QModelIndex index = days->model()->index(row, column);
                if (index.data(Qt::DisplayRole).toString() == QString::number(date.day()) &&
                    row > 0 && (date.day() > 7 || row < 3))
                    return index;
            }
        return QModelIndex();
    };
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        // No events are processed between this call and the checks, so the palette and the cell
        // colours have to be up to date when set() returns.
        desktop.set(scheme);
        EXPECT_EQ(calendar->palette().color(QPalette::Base), OmbrelTheme::paper().resolve(scheme));
        const QModelIndex today = cellOf(QDate(2026, 3, 2));
        const QModelIndex later = cellOf(QDate(2026, 3, 20));
        // An invalid index would yield an invalid colour for either day, so the comparison below
        // needs both cells to be found.
        ASSERT_TRUE(today.isValid() && later.isValid());
        const QColor pickable = today.data(Qt::ForegroundRole).value<QColor>();
        const QColor notPickable = later.data(Qt::ForegroundRole).value<QColor>();
        EXPECT_NE(pickable, notPickable);
        // The cell has to use the palette's own disabled text colour, so it follows the scheme
        // instead of being a fixed grey.
        EXPECT_EQ(notPickable, calendar->palette().color(QPalette::Disabled, QPalette::Text));
    }
    // The resolver was given the address of a local object, so the pointer is taken back before
    // that object goes out of scope.
    AppearanceResolver::current().setSystemColorScheme(nullptr);
}

TEST(DisclosureHeader, KeepsOneLookOpenOrClosed)
{
    OmbrelStyle::install();
    QWidget page;
    ViewKit::setPagePalette(&page);
    auto *layout = new QVBoxLayout(&page);
    auto *section = new DisclosureSection(u"Session history"_s, new QLabel(u"rows"_s), &page);
    layout->addWidget(section);
    page.resize(400, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Counts how often each colour occurs in the grabbed button and returns the most frequent one.
    // This works as long as the background covers more pixels than any single colour of the text
    // or arrow. Events are processed first, so a repaint or layout still waiting after a toggle is
    // included.
    const auto face = [&] {
        QCoreApplication::processEvents();
        const QImage image = child<QToolButton>(*section, u"sectionToggle"_s)->grab().toImage();
        // Everything but the arrow and the title: the button's face.
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        return std::max_element(counts.begin(),
                                counts.end(),
                                [](auto &a, auto &b) { return a.second < b.second; })
            ->first;
    };
    const QRgb closed = face();
    section->setExpanded(true);
    ASSERT_TRUE(section->isExpanded());
    EXPECT_EQ(face(), closed) << "no pressed face once open";
    // Staying the same is not enough: the face must also be the page's own background, so the
    // header does not stand out as a button.
    EXPECT_EQ(QColor(closed), page.palette().color(QPalette::Window));
}

TEST_F(ReportsPage, ShowsTheReportsPartsAndHistory)
{
    AppModel &model = h.start();
    ReportsView view(model);
    view.resize(900, 1600);
    view.show();
    // A widget under a hidden parent is not visible to the view, so both sections are opened
    // before any visibility is asked.
    child<DisclosureSection>(view, u"sessionHistory"_s)->setExpanded(true);
    child<DisclosureSection>(view, u"dailyTotals"_s)->setExpanded(true);
    QCoreApplication::processEvents();

    EXPECT_EQ(child<QLabel>(view, u"activityTitle"_s)->text(), u"Activity by day"_s);
    EXPECT_TRUE(child<CategoryActivityChart>(view, u"categoryActivityChart"_s)->isVisibleTo(&view));
    EXPECT_TRUE(child<CategoryLegend>(view, u"categoryLegend"_s)->isVisibleTo(&view));
    // The rule's entry closes the legend after the categories, so it is looked for at the back.
    EXPECT_EQ(child<CategoryLegend>(view, u"categoryLegend"_s)->entries().back().name,
              u"Active focus"_s);
    EXPECT_FALSE(child<QLabel>(view, u"noSessions"_s)->isVisibleTo(&view));
    const QList<QWidget *> sessionRows =
        child<QWidget>(view, u"sessionHistory"_s)->findChildren<QWidget *>(u"sessionRow"_s);
    // A failed size check stops the test here, before the first row is indexed.
    ASSERT_EQ(sessionRows.size(), 1);
    EXPECT_EQ(child<QLabel>(*sessionRows[0], u"sessionSubtitle"_s)->text(),
              u"No profile · Focus"_s);
    EXPECT_EQ(child<QLabel>(*sessionRows[0], u"sessionStatus"_s)->text(), u"Completed"_s);
    // The session has no profile, yet the profiles part does not count as empty. isHidden() looks
    // at the label's own flag, so a hidden parent cannot make this pass.
    EXPECT_TRUE(child<QLabel>(view, u"noProfiles"_s)->isHidden());
    EXPECT_FALSE(child<SharedTotals>(view, u"allDevicesTotals"_s)->isVisibleTo(&view))
        << "no totals before a refresh";
    keepPicture(view, "reports-open");

    // A day without screen time: the unavailable view, but the tiles, the profiles and the
    // timer-only history still show.
    model.setReportDate(kNow - 3 * kDay);
    QTest::mouseClick(periodButton(view, ReportPeriod::day), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The page is now on Friday, 27 February, which holds neither the intervals nor the session
    // written by the fixture. The hour chart must give way to the notice although a day is chosen,
    // and the share reads "No" instead of 0%.
    EXPECT_TRUE(child<QWidget>(view, u"nothingRecorded"_s)->isVisibleTo(&view));
    EXPECT_FALSE(child<HourChart>(view, u"hourChart"_s)->isVisibleTo(&view));
    EXPECT_TRUE(child<MetricSummary>(view, u"metricSummary"_s)->isVisibleTo(&view));
    EXPECT_EQ(child<QLabel>(view, u"focusShare"_s)->text(),
              u"No active focus share of measured screen time"_s);
    EXPECT_TRUE(child<QLabel>(view, u"noSessions"_s)->isVisibleTo(&view));
    EXPECT_TRUE(child<QLabel>(view, u"noProfiles"_s)->isVisibleTo(&view));
    keepPicture(view, "reports-nothing");
}

TEST(CategoryActivityChartDrawing, APixelInsideABarHasItsCategorysColour)
{
    CategoryActivityChart chart;
    chart.resize(420, 210);
    const ReportsState::DateStyle style{QLocale(QLocale::English, QLocale::UnitedStates),
                                        QTimeZone::utc()};
    chart.setDays(
        {{kNow - 9 * kHour, 7200, 5400, {{"Work", "Work", 3600}, {"Learning", "Learning", 3600}}},
         {kNow - 9 * kHour + kDay, 0, 0, {}}},
        style);
    // grab() paints the widget without it being shown. The frame read next is the chart's own, so
    // the sample points follow any change to its margins.
    const QImage image = chart.grab().toImage();
    const ChartModel::PlotFrame frame = chart.frame();

    // Away from the rule down the middle of the column.
    const QRectF work = frame.barRect(0, 0, 1);
    const QRectF learning = frame.barRect(0, 1, 2);
    // Samples a fifth of the way in from the left edge at mid-height, which keeps clear of both
    // the bar's borders and the rule in the centre.
    const auto colourAt = [&](const QRectF &r) {
        return image.pixelColor(QPoint(int(r.left() + r.width() / 5), int(r.center().y())));
    };
    EXPECT_EQ(colourAt(work), OmbrelTheme::accent().resolve(&chart));
    EXPECT_EQ(colourAt(learning), OmbrelTheme::violet().resolve(&chart));

    // The rule: 4 drawn, 2 left out, from the baseline up to 1.5 hours.
    const QLineF rule = ruleLine(frame, 0, 1.5);
    const QColor focus = OmbrelTheme::focus().resolve(&chart);
    const int x = int(rule.x1());
    int drawn = 0;
    int gaps = 0;
    // The row at each end is left out, since a line end may be blended with what lies behind it.
    // Every other row counts as either drawn or gap.
    for (int y = int(rule.y2()) + 1; y < int(rule.y1()) - 1; ++y)
        (image.pixelColor(x, y) == focus ? drawn : gaps)++;
    // With 4 drawn for 2 left out, about two thirds of the rows should match. Asking merely for
    // more drawn than gaps leaves room for a dash cut off at the end.
    EXPECT_GT(drawn, gaps);
    EXPECT_GT(gaps, 0) << "dashed, not solid";
    // Four rows above the end is still inside the Learning bar, so a rule drawn to the full height
    // of the stack would be caught here.
    EXPECT_NE(image.pixelColor(x, int(rule.y2()) - 4), focus) << "it ends at the focus hours";
    keepPicture(chart, "category-chart");
}

namespace {

struct ExpectedBar
{
    QString name;
    QString value;
    QColor colour; // what is painted inside the bar's accessible rectangle
};

// Each bar of `chart` read through its accessible element: the children follow the table in
// order, their rectangles lie inside the chart and show the bar's own colour, and a point inside
// a bar finds that bar.
void expectAccessibleBars(AccessibleBarChart &chart, const std::vector<ExpectedBar> &expected)
{
    // A failed ASSERT leaves this helper but not the test that called it, which is why the callers
    // check childCount() again before they index a child. The chart must have its data set before
    // the call, as the picture and the elements are both taken from its present state.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Chart);
    ASSERT_EQ(iface->childCount(), static_cast<int>(expected.size()));
    const QImage image = chart.grab().toImage();
    // Accessible rectangles are in screen coordinates while the picture starts at 0, 0. The origin
    // links the two: it is subtracted to read a pixel and kept to ask childAt().
    const QPoint origin = chart.mapToGlobal(QPoint(0, 0));
    const QRect bounds(origin, chart.size());
    for (int i = 0; i < iface->childCount(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        QAccessibleInterface *bar = iface->child(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isValid());
        EXPECT_EQ(bar->role(), QAccessible::Graphic);
        EXPECT_EQ(bar->text(QAccessible::Name), expected[i].name);
        EXPECT_EQ(bar->text(QAccessible::Value), expected[i].value);
        EXPECT_EQ(bar->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(bar), i);
        // A screen reader may hold on to an element, so asking twice has to give the same pointer.
        EXPECT_EQ(iface->child(i), bar) << "one element per bar, not a new one per question";

        const QRect r = bar->rect();
        // An empty rectangle would give a screen reader nothing to point at, so even a short bar
        // needs some area.
        EXPECT_FALSE(r.isEmpty());
        EXPECT_TRUE(bounds.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // Left of the middle, away from a day's rule.
        const QPoint inside(r.left() + r.width() / 5, r.center().y());
        EXPECT_EQ(image.pixelColor(inside - origin), expected[i].colour);
        // The way back: the point whose colour was just checked must lead to the same element, so
        // painting and hit testing agree on where the bar is.
        EXPECT_EQ(iface->childAt(inside.x(), inside.y()), bar);
    }
}

} // namespace

TEST(ChartAccessibility, EachDaysBarsAreElementsThatFollowTheDays)
{
    CategoryActivityChart chart;
    chart.resize(420, 210);
    chart.show();
    const ReportsState::DateStyle style{QLocale(QLocale::English, QLocale::UnitedStates),
                                        QTimeZone::utc()};
    const QColor work = OmbrelTheme::accent().resolve(&chart);
    const QColor learning = OmbrelTheme::violet().resolve(&chart);
    const QColor muted = OmbrelTheme::muted().resolve(&chart);
    const Date monday = kNow - 9 * kHour;

    chart.setDays(
        {{monday, 7200, 1800, {{"Work", "Work", 3600}, {"Uncategorized", "Uncategorized", 2700}}},
         {monday + kDay, 0, 0, {}},
         {monday + 2 * kDay, 900, 0, {{"Learning", "Learning", 900}}}},
        style);
    // The day without categories adds no element, so child 2 belongs to the third day. Children
    // are numbered by bar, not by day, and each name carries its date to tell them apart.
    expectAccessibleBars(chart,
                         {{u"Mar 2, 2026, Work"_s, u"1h 0m"_s, work},
                          {u"Mar 2, 2026, Uncategorized"_s, u"45m"_s, muted},
                          {u"Mar 4, 2026, Learning"_s, u"15m"_s, learning}});
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_EQ(iface->childCount(), 3);
    // A day's bars stack: the second sits on the first.
    EXPECT_LE(iface->child(1)->rect().bottom(), iface->child(0)->rect().top());

    // Keeps the third bar's element while the days shrink to a single bar. Right after setDays()
    // the pointer is still used, so the element must survive the change and answer as invalid with
    // an empty name. After the next round of queries only the id is looked up, because by then the
    // element may be gone.
    QAccessibleInterface *stale = iface->child(2);
    const QAccessible::Id staleId = QAccessible::uniqueId(stale);
    chart.setDays({{monday, 5400, 0, {{"Learning", "Learning", 5400}}}}, style);
    EXPECT_FALSE(stale->isValid()) << "an element of a bar that is gone";
    EXPECT_TRUE(stale->text(QAccessible::Name).isEmpty());
    expectAccessibleBars(chart, {{u"Mar 2, 2026, Learning"_s, u"1h 30m"_s, learning}});
    EXPECT_EQ(QAccessible::accessibleInterface(staleId), nullptr) << "dropped, not kept";

    chart.setDays({{monday, 0, 0, {}}}, style);
    // The chart's own interface outlives its bars: the pointer fetched earlier now reports no
    // children, and asking for one gives null instead of an old element.
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(iface->child(0), nullptr);
}

TEST(ChartAccessibility, EachHourIsAnElementThatFollowsTheHours)
{
    HourChart chart;
    chart.resize(480, 200);
    chart.show();
    const QColor cyan = OmbrelTheme::cyan().resolve(&chart);
    // Two rows name hour 9 and stay two bars with their own labels, not one sum. 3900 seconds is
    // 65 minutes, read as 1h 5m. The row for 31 is dropped without leaving a gap in the numbering.
    chart.setHours({{"9", "09:00", 1800},
                    {"14", "14:00", 3900},
                    {"31", "31:00", 600}, // no such hour: no bar
                    {"9", "09:00 (other)", 600}});
    expectAccessibleBars(chart,
                         {{u"09:00"_s, u"30m"_s, cyan},
                          {u"14:00"_s, u"1h 5m"_s, cyan},
                          {u"09:00 (other)"_s, u"10m"_s, cyan}});
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_EQ(iface->childCount(), 3);
    // Elements follow the order of the rows, so the second bar of hour 9 is child 2, after the one
    // for 14, although it is drawn on top of child 0. The rectangles are copies, so they stay
    // usable after the hours change.
    const QRect nine = iface->child(0)->rect();
    const QRect later = iface->child(2)->rect();
    EXPECT_LE(later.bottom(), nine.top()) << "rows of one hour stack";
    EXPECT_LT(nine.right(), iface->child(1)->rect().left()) << "9 is left of 14";

    chart.setHours({{"7", "07:00", 60}});
    expectAccessibleBars(chart, {{u"07:00"_s, u"1m"_s, cyan}});
    // The single bar left is child 0, as the bar for 9 was, yet it lies further left. A bar's
    // place comes from its hour, not from its position in the list.
    EXPECT_LT(iface->child(0)->rect().right(), nine.left());
}
