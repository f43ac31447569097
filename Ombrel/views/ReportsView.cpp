/*
 * Builds the reports page once and then keeps its widgets in step with the model. User actions go
 * to the model only; the page changes when the model's signals lead back to refresh(). The signals
 * for new analytics or another period mark the report as stale, and the next refresh() with a
 * report at hand rebuilds the report part and clears the mark. The header and the session history
 * are brought up to date without regard to that mark. A hidden page skips refreshes and catches up
 * in showEvent(). Lists reuse their TextRow widgets through resizeRows(), which adds or drops only
 * the difference.
 */
#include "views/ReportsView.h"

#include "BrandTheme.h"
#include "kit/ColorDot.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/ActivityCharts.h"
#include "views/DateText.h"
#include "views/DurationText.h"
#include "views/MetricSummary.h"
#include "views/OmbrelStyle.h"
#include "views/SharedTotals.h"
#include "views/Symbols.h"
#include "views/UsageList.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

QDateTime toDateTime(Date date, const QTimeZone &zone)
{
    // Dates are seconds from 2001 and Qt wants whole milliseconds from 1970, so 0.25 adds 250 ms
    // to the offset between the two. The zone decides which calendar day the result falls on.
    const double ms = std::round((date + kSecondsFrom1970To2001) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), zone);
}

// The inverse of toDateTime(), exact to the millisecond. The zone plays no part here, since the
// milliseconds count from a fixed instant.
Date fromDateTime(const QDateTime &when)
{
    return static_cast<double>(when.toMSecsSinceEpoch()) / 1000.0 - kSecondsFrom1970To2001;
}

QLabel *mutedLabel(const QFont &font, QWidget *parent)
{
    QLabel *label = ViewKit::plainLabel(font, parent);
    ViewKit::setForeground(label, OmbrelTheme::muted());
    return label;
}

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    QLabel *label = ViewKit::plainLabel(BrandTheme::serif(24), parent);
    label->setText(text);
    return label;
}

// The "unavailable" state of a section: a symbol, a title and a description, centred.
QWidget *makeNothingRecorded(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"nothingRecorded"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(6);
    // The chart symbol, for the chart that has nothing to show, drawn in the muted colour.
    auto *symbol = new QLabel(box);
    symbol->setObjectName(u"nothingRecordedSymbol"_s);
    // The pixmap has its colour baked in, unlike a label's text, so it has to be drawn again
    // whenever the colours change.
    ViewKit::whenColorsChange(symbol, [symbol] {
        symbol->setPixmap(
            symbolIcon(Symbol::chart, OmbrelTheme::muted().resolve(symbol), 28).pixmap(28, 28));
    });
    auto *title = ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), box);
    title->setText(u"No activity recorded"_s);
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    title->setFont(titleFont);
    auto *description = mutedLabel(ViewKit::subheadlineFont(), box);
    description->setText(
        u"Choose another date or enable tracking. Timer-only sessions appear below."_s);
    description->setWordWrap(true);
    for (QLabel *label : {symbol, title, description}) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    // The loop placed the description directly in the box. It is taken out again, which leaves the
    // widget alive, and put back inside a centring layout made with a width of 480.
    layout->removeWidget(description);
    layout->addLayout(ViewKit::centred(description, 480));
    return box;
}

} // namespace

// ---- TextRow

// The kinds of row the page lists.
enum class RowStyle { total, profile, session };

// One line of a list, built for its style and then only given new texts. The style fixes how many
// labels there are and their order, and setTexts() fills them by that order, so the two must be
// changed together.
class TextRow : public QWidget
{
public:
    TextRow(RowStyle style, QWidget *parent)
        : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        const QFont subheadline = ViewKit::subheadlineFont();
        switch (style) {
        case RowStyle::total:
            // name, flexible space, figures
            m_labels = {ViewKit::plainLabel(subheadline, this),
                        ViewKit::plainLabel(ViewKit::tabularFigures(subheadline), this)};
            row->addWidget(m_labels[0]);
            row->addStretch(1);
            row->addWidget(m_labels[1]);
            break;
        case RowStyle::profile: {
            row->setContentsMargins(0, 4, 0, 4);
            row->setSpacing(12);
            row->setAlignment(Qt::AlignTop);
            m_dot = new ColorDot(10, 0.5, this);
            // The dot has a column of its own with a small top margin and a stretch below. This
            // holds it beside the name on the first line instead of centring it against both
            // lines.
            auto *dotBox = new QVBoxLayout;
            dotBox->setContentsMargins(0, 4, 0, 0);
            dotBox->addWidget(m_dot);
            dotBox->addStretch(1);
            row->addLayout(dotBox);
            auto *column = new QVBoxLayout;
            column->setSpacing(8);
            // The name comes first, then timer time, active focus and completed count. The loop
            // below places labels 1 to 3, so a further figure needs a wider bound as well as
            // another label.
            m_labels = {ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), this),
                        mutedLabel(ViewKit::tabularFigures(subheadline), this),
                        mutedLabel(ViewKit::tabularFigures(subheadline), this),
                        mutedLabel(ViewKit::tabularFigures(subheadline), this)};
            column->addWidget(m_labels[0]);
            auto *figures = new QHBoxLayout;
            figures->setSpacing(20);
            for (int i = 1; i < 4; ++i)
                figures->addWidget(m_labels[static_cast<std::size_t>(i)]);
            figures->addStretch(1);
            column->addLayout(figures);
            row->addLayout(column, 1);
            break;
        }
        case RowStyle::session: {
            setObjectName(u"sessionRow"_s);
            row->setContentsMargins(0, 6, 0, 6);
            auto *column = new QVBoxLayout;
            column->setSpacing(4);
            // Start and subtitle are stacked on the left, duration and status stand on the right.
            // refreshSessions() passes its texts in this same order.
            m_labels = {ViewKit::plainLabel(ViewKit::bodyFont(), this),
                        mutedLabel(ViewKit::captionFont(), this),
                        ViewKit::plainLabel(ViewKit::tabularFigures(ViewKit::bodyFont()), this),
                        mutedLabel(ViewKit::captionFont(), this)};
            m_labels[0]->setObjectName(u"sessionStart"_s);
            m_labels[1]->setObjectName(u"sessionSubtitle"_s);
            m_labels[2]->setObjectName(u"sessionDuration"_s);
            m_labels[3]->setObjectName(u"sessionStatus"_s);
            column->addWidget(m_labels[0]);
            column->addWidget(m_labels[1]);
            row->addLayout(column);
            row->addStretch(1);
            row->addWidget(m_labels[2], 0, Qt::AlignVCenter);
            row->addWidget(m_labels[3], 0, Qt::AlignVCenter);
            break;
        }
        }
    }

    // Texts beyond the number of labels are dropped, and with fewer texts the remaining labels
    // keep what they had. A total row given two texts fills both of its labels.
    void setTexts(std::initializer_list<QString> texts)
    {
        std::size_t i = 0;
        for (const QString &text : texts)
            if (i < m_labels.size())
                ViewKit::setTextIfChanged(m_labels[i++], text);
    }
    void setDot(const AdaptiveColor *color)
    {
        // Only profile rows have a dot; for the others the call does nothing. The cast holds
        // because the one place that sets m_dot gives it a ColorDot.
        if (m_dot)
            static_cast<ColorDot *>(m_dot)->setColor(color);
    }

private:
    std::vector<QLabel *> m_labels;
    QWidget *m_dot = nullptr;
};

namespace {

// Keeps `rows` at `count` rows in `layout` (after its first `offset` items), making or removing
// only the difference.
void resizeRows(std::vector<TextRow *> &rows,
                std::size_t count,
                RowStyle style,
                QVBoxLayout *layout,
                QWidget *parent,
                int offset = 0)
{
    // Rows go from the end, so those that stay keep both their index and their place in the
    // layout. Deleting the widget is needed too, as taking it out of the layout leaves it a child
    // of its parent.
    while (rows.size() > count) {
        layout->removeWidget(rows.back());
        delete rows.back();
        rows.pop_back();
    }
    while (rows.size() < count) {
        auto *row = new TextRow(style, parent);
        // With an offset of 1 and three rows present, the new row goes in at 1 + 3 = 4. It lands
        // after the last row and before whatever follows the list.
        layout->insertWidget(offset + static_cast<int>(rows.size()), row);
        rows.push_back(row);
    }
}

} // namespace

// ---- ReportsView

ReportsView::ReportsView(AppModel &model, const ViewServices &services, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_services(services)
    , m_content(new QWidget)
{
    setObjectName(u"reportsPage"_s);
    ViewKit::makeScrollingPage(this);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The bar keeps its place at all times, so the width of the page does not jump when a section
    // is opened or closed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *page = new QVBoxLayout(m_content);
    page->setContentsMargins(32, 32, 32, 32);
    page->setSpacing(24);
    buildHeader(page);

    m_notice = new QWidget(m_content);
    m_notice->setObjectName(u"storageNotice"_s);
    auto *notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(0, 0, 0, 0);
    auto *warning = ViewKit::plainLabel(ViewKit::bodyFont(), m_notice);
    warning->setText(u"\u26A0  History is unavailable. Retry storage to refresh reports."_s);
    notice->addWidget(warning);
    auto *retry = new QPushButton(u"Retry storage"_s, m_notice);
    retry->setObjectName(u"retryStorage"_s);
    notice->addWidget(retry);
    notice->addStretch(1);
    connect(retry, &QPushButton::clicked, this, [this] { m_model.retryStorage(); });
    page->addWidget(m_notice);
    // Notice and report both start hidden, and refresh() decides whether to show them from the
    // state of the model.
    m_notice->hide();

    m_report = new QWidget(m_content);
    m_report->setObjectName(u"reportContent"_s);
    m_reportLayout = new QVBoxLayout(m_report);
    m_reportLayout->setContentsMargins(0, 0, 0, 0);
    m_reportLayout->setSpacing(24);
    buildReport();
    page->addWidget(m_report);
    m_report->hide();

    // The place of the account's shared totals, last on the page.
    auto *sharedTotals = new QWidget(m_content);
    sharedTotals->setObjectName(u"sharedTotals"_s);
    sharedTotals->setLayout(new QVBoxLayout);
    sharedTotals->layout()->setContentsMargins(0, 0, 0, 0);
    sharedTotals->layout()->addWidget(new SharedTotals(
        m_model.devices(), [model = &m_model] { return model->calendar(); }, sharedTotals));
    // Preview has no history of its own to share.
    sharedTotals->setEnabled(!m_model.preview());
    page->addWidget(sharedTotals);
    page->addStretch(1);
    setWidget(m_content);

    // These handlers only set the mark; the rebuilding is left to refresh(). The mark therefore
    // has to be set before the model emits `changed`, or the new report waits for the refresh
    // after that one.
    connect(&m_model, &AppModel::analyticsChanged, this, [this] { m_reportStale = true; });
    connect(&m_model, &AppModel::reportPeriodChanged, this, [this] { m_reportStale = true; });
    connect(&m_model, &AppModel::changed, this, [this] {
        // Nothing is lost while the page is hidden: the stale mark stays set until a refresh
        // rebuilds the report, and showEvent() runs one.
        if (isVisible())
            refresh();
    });
    refresh();
}

void ReportsView::buildHeader(QVBoxLayout *page)
{
    auto *header = new QHBoxLayout;
    header->setSpacing(8);

    m_date = new QDateEdit(m_content);
    m_date->setObjectName(u"reportDate"_s);
    m_date->setAccessibleName(u"Report date"_s);
    m_date->setCalendarPopup(true);
    // A typed date counts once it is complete, not at every keystroke that happens to form one.
    m_date->setKeyboardTracking(false);
    // The field writes its date as every line of the page does.
    m_date->setDisplayFormat(DateText::datePattern());
    // Qt's own default minimum lies in 1752, and an earlier report date would be moved up to it.
    m_date->setMinimumDate(QDate(1, 1, 1));
    m_date->setFixedWidth(132);
    // The popup is a window of its own and inherits no colours: it takes the page's, in which
    // the days after today, which cannot be picked, show disabled.
    ViewKit::setPagePalette(m_date->calendarWidget());
    // The disabled colour is copied into the calendar's day formats, so these have to be written
    // again when the palette changes. markLaterDays() does nothing until refreshHeader() has set a
    // limit.
    ViewKit::whenColorsChange(m_date->calendarWidget(), [this] { markLaterDays(); });
    connect(m_date, &QDateEdit::dateChanged, this, &ReportsView::pickDate);
    header->addWidget(m_date, 0, Qt::AlignVCenter);

    auto *segments = new QWidget(m_content);
    segments->setObjectName(u"reportInterval"_s);
    segments->setAccessibleName(u"Report interval"_s);
    segments->setFixedWidth(180);
    auto *segmentLayout = new QHBoxLayout(segments);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(0);
    m_periods = new QButtonGroup(this);
    m_periods->setExclusive(true);
    const auto periods = allReportPeriods();
    for (const ReportPeriod period : periods) {
        const std::string_view raw = rawValue(period);
        auto *button =
            new QPushButton(QString::fromUtf8(raw.data(), qsizetype(raw.size())), segments);
        button->setCheckable(true);
        // One segmented control: the three buttons drawn as one rounded row.
        const bool first = period == periods.front();
        const bool last = period == periods.back();
        button->setProperty(OmbrelStyle::kSegmentProperty,
                            first  ? u"first"_s
                            : last ? u"last"_s
                                   : u"middle"_s);
        button->setObjectName(u"period"_s + button->text());
        segmentLayout->addWidget(button, 1);
        // The button's id is the period's enum value. The click handler uses that id as a position
        // in allReportPeriods() and periodButton() uses it to find the button, so the enum values
        // must run from 0 in the order of that list.
        m_periods->addButton(button, static_cast<int>(period));
    }
    // Every click reloads, the period already chosen too: that is how one asks for fresh data.
    connect(m_periods, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.setReportPeriod(allReportPeriods().at(static_cast<std::size_t>(id)));
    });
    header->addWidget(segments, 0, Qt::AlignVCenter);

    auto *today = new QPushButton(u"Today"_s, m_content);
    today->setObjectName(u"today"_s);
    today->setToolTip(u"Jump to the current period"_s);
    // Uses the model's clock, the same one that sets the latest date the field accepts.
    connect(today, &QPushButton::clicked, this, [this] { m_model.setReportDate(m_model.now()); });
    header->addWidget(today, 0, Qt::AlignVCenter);
    header->addStretch(1);

    m_export = new QPushButton(u"Export CSV"_s, m_content);
    m_export->setObjectName(u"exportCSV"_s);
    connect(m_export, &QPushButton::clicked, this, [this] { m_model.exportCSV(); });
    header->addWidget(m_export, 0, Qt::AlignVCenter);
    page->addLayout(header);
}

void ReportsView::buildReport()
{
    QWidget *parent = m_report;
    auto *comparison = new QVBoxLayout;
    comparison->setSpacing(6);
    // The order is current, previous, capped, and refreshReport() fills the labels by these
    // positions.
    m_comparison = {ViewKit::plainLabel(ViewKit::subheadlineFont(), parent),
                    mutedLabel(ViewKit::captionFont(), parent),
                    mutedLabel(ViewKit::captionFont(), parent)};
    m_comparison[0]->setObjectName(u"comparisonCurrent"_s);
    m_comparison[1]->setObjectName(u"comparisonPrevious"_s);
    m_comparison[2]->setObjectName(u"comparisonCapped"_s);
    for (QLabel *label : m_comparison)
        comparison->addWidget(label);
    m_reportLayout->addLayout(comparison);

    m_summary = new MetricSummary(parent);
    m_reportLayout->addWidget(m_summary);
    m_focusShare = mutedLabel(ViewKit::captionFont(), parent);
    m_focusShare->setObjectName(u"focusShare"_s);
    m_reportLayout->addWidget(m_focusShare);

    m_nothing = makeNothingRecorded(parent);
    m_reportLayout->addWidget(m_nothing);

    m_activity = new QWidget(parent);
    auto *activity = new QVBoxLayout(m_activity);
    activity->setContentsMargins(0, 0, 0, 0);
    activity->setSpacing(24);
    m_activityTitle = sectionTitle({}, m_activity);
    m_activityTitle->setObjectName(u"activityTitle"_s);
    activity->addWidget(m_activityTitle);
    m_hourChart = new HourChart(m_activity);
    activity->addWidget(m_hourChart);
    m_categoryChart = new CategoryActivityChart(m_activity);
    activity->addWidget(m_categoryChart);
    m_legend = new CategoryLegend(m_activity);
    activity->addWidget(m_legend);
    auto *lists = new QHBoxLayout;
    lists->setSpacing(28);
    // refreshReport() addresses these lists by position: 0 for apps, 1 for websites, 2 for
    // categories. A new order here needs the same change there.
    m_usage = {new UsageList(u"Apps"_s, UsageKind::apps, m_services.icons, m_activity),
               new UsageList(u"Websites"_s, UsageKind::websites, m_services.icons, m_activity),
               new UsageList(u"Categories"_s, UsageKind::categories, m_services.icons, m_activity)};
    for (UsageList *list : m_usage)
        lists->addWidget(list, 1, Qt::AlignTop);
    activity->addLayout(lists);

    auto *daily = new QWidget;
    auto *dailyLayout = new QVBoxLayout(daily);
    dailyLayout->setContentsMargins(0, 12, 0, 0);
    dailyLayout->setSpacing(10);
    // Days and hours each get a layout of their own, so either list can grow or shrink from
    // position 0 without moving the divider or the other list.
    m_dailyDays = new QVBoxLayout;
    m_dailyDays->setSpacing(10);
    m_dailyHours = new QVBoxLayout;
    m_dailyHours->setSpacing(10);
    dailyLayout->addLayout(m_dailyDays);
    dailyLayout->addWidget(ViewKit::divider(daily));
    dailyLayout->addLayout(m_dailyHours);
    m_dailySection =
        new DisclosureSection(u"Daily totals & hourly distribution"_s, daily, m_activity);
    m_dailySection->setObjectName(u"dailyTotals"_s);
    activity->addWidget(m_dailySection);
    m_reportLayout->addWidget(m_activity);

    m_reportLayout->addWidget(ViewKit::divider(parent));
    m_reportLayout->addWidget(sectionTitle(u"Focus by profile"_s, parent));
    m_noProfiles = mutedLabel(ViewKit::bodyFont(), parent);
    m_noProfiles->setObjectName(u"noProfiles"_s);
    m_noProfiles->setText(u"Start a focus session to see results here."_s);
    m_reportLayout->addWidget(m_noProfiles);
    m_profileLayout = new QVBoxLayout;
    m_profileLayout->setContentsMargins(0, 0, 0, 0);
    m_profileLayout->setSpacing(0);
    m_reportLayout->addLayout(m_profileLayout);
    auto *timerNote = mutedLabel(ViewKit::captionFont(), parent);
    timerNote->setText(
        u"Timer time excludes pauses. Active focus also excludes idle and untracked time."_s);
    m_reportLayout->addWidget(timerNote);

    auto *history = new QWidget;
    m_sessionLayout = new QVBoxLayout(history);
    m_sessionLayout->setContentsMargins(0, 0, 0, 0);
    m_sessionLayout->setSpacing(0);
    m_noSessions = mutedLabel(ViewKit::bodyFont(), history);
    m_noSessions->setObjectName(u"noSessions"_s);
    m_noSessions->setText(u"No sessions in this period."_s);
    // This label must stay the first item and the footnote the last, because refreshSessions()
    // inserts its rows from position 1. An item added before the rows calls for a larger offset
    // there.
    m_sessionLayout->addWidget(m_noSessions);
    m_sessionFootnote = mutedLabel(ViewKit::captionFont(), history);
    m_sessionFootnote->setObjectName(u"sessionFootnote"_s);
    // The number is written out here, so it has to be changed together with
    // ReportsState::kLatestSessionLimit.
    m_sessionFootnote->setText(u"Latest 50 sessions. Export CSV for full history."_s);
    m_sessionLayout->addWidget(m_sessionFootnote);
    m_sessionSection = new DisclosureSection(u"Session history"_s, history, parent);
    m_sessionSection->setObjectName(u"sessionHistory"_s);
    m_reportLayout->addWidget(m_sessionSection);

    auto *how = new QWidget;
    auto *howLayout = new QVBoxLayout(how);
    howLayout->setContentsMargins(0, 8, 0, 0);
    auto *howText = mutedLabel(ViewKit::captionFont(), how);
    howText->setWordWrap(true);
    howText->setText(
        u"Screen time counts foreground activity once; websites are part of browser time. Active "
        u"focus is the overlap with running focus sessions. No recorded time can mean tracking was "
        u"off. Categories use your current rules. Profiles retain their saved names, and older "
        u"sessions appear as No profile."_s);
    howLayout->addWidget(howText);
    auto *explanation = new DisclosureSection(u"How time is measured"_s, how, parent);
    explanation->setObjectName(u"howTimeIsMeasured"_s);
    m_reportLayout->addWidget(explanation);
}

QAbstractButton *ReportsView::periodButton(ReportPeriod period) const
{
    // Null when no button has this id, which refreshHeader() checks for.
    return m_periods->button(static_cast<int>(period));
}

ReportsState::DateStyle ReportsView::dateStyle() const
{
    const std::string_view zone = m_model.calendar().zoneName();
    // The length is passed because a string_view need not end in a zero byte. A name that Qt does
    // not know gives an invalid zone, and UTC then takes its place, so that the dates can still be
    // written. The style is built anew at each call and so follows a change of the calendar's
    // zone.
    QTimeZone tz(QByteArray(zone.data(), qsizetype(zone.size())));
    if (!tz.isValid())
        tz = QTimeZone::utc();
    return {QLocale(), tz};
}

void ReportsView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    refresh();
}

void ReportsView::pickDate(const QDate &date)
{
    const QTimeZone zone = dateStyle().zone;
    const QDateTime current = toDateTime(m_model.reportDate(), zone);
    // Days are compared in the report's zone. When the day is the same, the model is left alone
    // and the report date keeps its exact time.
    if (current.date() == date)
        return;
    // The picked day at the time of day the report date had.
    QDateTime picked(date, current.time(), zone);
    // Picking today can give a time that is still to come. With a report date at 18:00 and the
    // clock at 10:00, today at 18:00 is moved back to 10:00.
    const QDateTime now = toDateTime(m_model.now(), zone);
    if (picked > now)
        picked = now;
    m_model.setReportDate(fromDateTime(picked));
}

void ReportsView::refresh()
{
    refreshHeader();
    ViewKit::setShown(m_notice, m_model.collectionFailed());
    m_export->setEnabled(!m_model.collectionFailed());

    const std::optional<AnalyticsReport> &report = m_model.analytics();
    ViewKit::setShown(m_report, report.has_value());
    // Leaving here keeps the stale mark set, so the first report to arrive is still written in
    // full.
    if (!report)
        return;
    if (m_reportStale) {
        // Cleared before the rebuild, so that a mark set while it runs is kept for the next
        // refresh.
        m_reportStale = false;
        refreshReport(*report);
    }
    // Sessions are read again at each refresh, stale or not: a running session's duration grows
    // and its overlap with the period is measured up to the present, though the report itself has
    // not changed.
    refreshSessions(*report);
}

void ReportsView::refreshHeader()
{
    const QTimeZone zone = dateStyle().zone;
    const QDate limit = toDateTime(m_model.now(), zone).date();
    const QDate shown = toDateTime(m_model.reportDate(), zone).date();
    // Signals stay blocked: a limit that clamps the shown date, or the model's own value coming
    // back, must not be taken for a pick.
    const QSignalBlocker blocker(m_date);
    // An unset limit differs from every date, so the first refresh always passes. After that the
    // block runs only when the day changes, as it does at midnight in the report's zone.
    if (m_shownLimit != limit) {
        m_shownLimit = limit;
        markLaterDays();
        m_date->setMaximumDate(limit);
    }
    // Comes after the new maximum: a date beyond the old one would be cut back to it. Setting the
    // date only when it differs also leaves alone a text that is being typed.
    if (m_date->date() != shown)
        m_date->setDate(shown);
    QAbstractButton *button = periodButton(m_model.reportPeriod());
    if (button && !button->isChecked())
        button->setChecked(true);
}

void ReportsView::markLaterDays()
{
    QCalendarWidget *calendar = m_date->calendarWidget();
    // The calendar greys nothing itself: the days it shows after today (the rest of this month
    // and the start of the next, which the limit keeps it from passing) get the disabled text.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    if (!m_shownLimit)
        return;
    QTextCharFormat later;
    later.setForeground(calendar->palette().brush(QPalette::Disabled, QPalette::Text));
    // The calendar shows six weeks of seven days, so 42 days after the limit reach past the last
    // cell of the latest month it can open. With a limit of 10 March, the days from 11 March to 21
    // April are greyed.
    for (int day = 1; day <= 42; ++day)
        calendar->setDateTextFormat(m_shownLimit->addDays(day), later);
}

void ReportsView::refreshReport(const AnalyticsReport &r)
{
    const ReportsState::DateStyle style = dateStyle();
    const ReportsState::ComparisonLines lines = ReportsState::comparisonLines(r.window, style);
    ViewKit::setTextIfChanged(m_comparison[0], lines.current);
    ViewKit::setTextIfChanged(m_comparison[1], lines.previous);
    // Without a cap the text is emptied as well as hidden, so no line from an earlier report stays
    // in the label.
    ViewKit::setTextIfChanged(m_comparison[2], lines.capped.value_or(QString()));
    ViewKit::setShown(m_comparison[2], lines.capped.has_value());

    m_summary->setReports(r.current, r.comparisonCurrent, r.previous);
    ViewKit::setTextIfChanged(m_focusShare,
                              ReportsState::focusShareText(r.focusShare(), style.locale));

    const ReportsState::ActivitySection section =
        ReportsState::activitySection(r, m_model.reportPeriod());
    const bool nothing = section == ReportsState::ActivitySection::nothingRecorded;
    ViewKit::setShown(m_nothing, nothing);
    ViewKit::setShown(m_activity, !nothing);
    // With nothing recorded, the charts and lists inside are not updated and keep their old
    // contents unseen. They are filled again with the next report that has activity, after the
    // container has been shown.
    if (!nothing) {
        ViewKit::setTextIfChanged(m_activityTitle, ReportsState::activityTitle(section));
        const bool byHour = section == ReportsState::ActivitySection::byHour;
        ViewKit::setShown(m_hourChart, byHour);
        ViewKit::setShown(m_categoryChart, !byHour);
        ViewKit::setShown(m_legend, !byHour);
        // Only the chart on show is given data; the other keeps its last contents while hidden.
        // The legend belongs to the chart by day and is hidden along with it.
        if (byHour) {
            m_hourChart->setHours(r.hours);
        } else {
            m_categoryChart->setDays(r.days, style);
            m_legend->setEntries(ReportsState::legendEntries(r.current));
        }
        m_usage[0]->setRows(r.current.apps);
        m_usage[1]->setRows(r.current.sites);
        m_usage[2]->setRows(r.current.categories);

        QWidget *daily = m_dailySection->content();
        // Both lists are filled for either kind of period, whichever chart is shown. The new rows
        // need the section's content as parent, since that is the widget their layouts belong to.
        resizeRows(m_dayRows, r.days.size(), RowStyle::total, m_dailyDays, daily);
        for (std::size_t i = 0; i < r.days.size(); ++i) {
            const AnalyticsPoint &p = r.days[i];
            m_dayRows[i]->setTexts({ReportsState::dayLabel(p.date, style),
                                    formatDuration(p.screenSeconds) + u" screen · "_s +
                                        formatDuration(p.focusSeconds) + u" focus"_s});
        }
        resizeRows(m_hourRows, r.hours.size(), RowStyle::total, m_dailyHours, daily);
        for (std::size_t i = 0; i < r.hours.size(); ++i)
            m_hourRows[i]->setTexts(
                {QString::fromStdString(r.hours[i].name), formatDuration(r.hours[i].seconds)});
    }

    // Stands outside the activity block because timer sessions can have results when no screen
    // time was recorded.
    ViewKit::setShown(m_noProfiles, r.profiles.empty());
    resizeRows(m_profileRows, r.profiles.size(), RowStyle::profile, m_profileLayout, m_report);
    for (std::size_t i = 0; i < r.profiles.size(); ++i) {
        const ProfileMetric &m = r.profiles[i];
        // The key leaves out the part of the id that follows the colon, so metrics with the same
        // identifier get the same dot colour.
        m_profileRows[i]->setDot(&BrandTheme::stableColor(ReportsState::profileColorKey(m.id)));
        m_profileRows[i]->setTexts({QString::fromStdString(m.name),
                                    formatDuration(m.timerSeconds) + u" timer"_s,
                                    formatDuration(m.activeFocusSeconds) + u" active focus"_s,
                                    QString::number(m.completedPomodoros) + u" completed"_s});
    }
}

void ReportsView::refreshSessions(const AnalyticsReport &r)
{
    // Held in a local because sessionHistory() only views the sessions. The rows it returns are
    // copies and do not depend on this vector.
    const std::vector<FocusSession> visible = m_model.visibleSessions();
    const ReportsState::SessionHistory history =
        ReportsState::sessionHistory(visible, r.window.current, m_model.now());
    ViewKit::setShown(m_noSessions, history.empty());
    ViewKit::setShown(m_sessionFootnote, history.moreThanShown);
    // The rows sit between the empty text and the footnote.
    QWidget *list = m_sessionSection->content();
    // The offset of 1 skips the empty text, which keeps its place in the layout even when hidden.
    // Three rows take positions 1 to 3 and the footnote moves to 4.
    resizeRows(m_sessionRows, history.rows.size(), RowStyle::session, m_sessionLayout, list, 1);
    const ReportsState::DateStyle style = dateStyle();
    for (std::size_t i = 0; i < history.rows.size(); ++i) {
        const FocusSession &s = history.rows[i];
        m_sessionRows[i]->setTexts({ReportsState::sessionStartText(s.startedAt, style),
                                    ReportsState::sessionSubtitle(s),
                                    formatDuration(s.elapsed()),
                                    ReportsState::sessionStatus(s)});
    }
}

} // namespace ombrel
