/*
 * Builds the Today page and keeps it in step with the model. TodayView creates its widgets once;
 * refresh() then pulls fresh values from the model, on the model's change signal while visible and
 * again on each show. refreshIntervals() matches today's intervals to existing IntervalRowView
 * widgets by id, so rows are reused, moved, created or deleted instead of rebuilt. The texts and
 * the choice of rows come from TodayState.
 */
#include "views/TodayView.h"

#include "BrandTheme.h"
#include "kit/AppIdentityView.h"
#include "kit/Hairline.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/MetricSummary.h"
#include "views/TimerView.h"
#include "views/TodayState.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// The warning colour of the storage line: an orange dark enough in the light scheme to read
// at 4.5:1 on the paper and on a button's face (the bright system orange reads at 2:1).
constexpr AdaptiveColor kOrange(0xA84E00, 0xFF9F0A);

// A clock face drawn in the muted colour, for the empty state.
class ClockSymbol : public QWidget
{
public:
    explicit ClockSymbol(QWidget *parent)
        : QWidget(parent)
    {
        // The painting below relies on this size: the 3 pixel inset leaves a 34 pixel face and
        // room for the outer half of the 2.5 pixel stroke.
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(OmbrelTheme::muted().resolve(this), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF face = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.drawEllipse(face);
        const QPointF centre = face.center();
        // The longer hand points up (0.3 of the face, about 10 pixels) and the shorter one right
        // (0.22, about 7), so the clock reads three.
        painter.drawLine(centre, centre + QPointF(0, -face.height() * 0.3));
        painter.drawLine(centre, centre + QPointF(face.width() * 0.22, 0));
    }
};

// Built once by the page's constructor and owned by `parent`; refreshIntervals() only shows or
// hides it.
QWidget *makeEmptyState(QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(u"todayEmptyState"_s);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(10);
    layout->addWidget(new ClockSymbol(widget), 0, Qt::AlignHCenter);
    auto *title = ViewKit::plainLabel(BrandTheme::serif(21), widget);
    title->setText(u"Your day starts here"_s);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto *description = ViewKit::plainLabel(ViewKit::bodyFont(), widget);
    description->setText(u"Enable tracking to see active app and website time. Idle time and "
                         u"breaks away from your computer are excluded."_s);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    ViewKit::setForeground(description, OmbrelTheme::muted());
    layout->addLayout(ViewKit::centred(description, 420));
    return widget;
}

} // namespace

IntervalRowView::IntervalRowView(const TodayState::IntervalRow &row,
                                 AppIconProvider *icons,
                                 QWidget *parent)
    : QWidget(parent)
    , m_icons(icons)
    , m_time(ViewKit::plainLabel(ViewKit::captionFont(), this))
    , m_title(ViewKit::plainLabel(ViewKit::bodyFont(QFont::Medium), this))
    , m_subtitle(ViewKit::plainLabel(ViewKit::captionFont(), this))
    , m_duration(ViewKit::plainLabel(ViewKit::bodyFont(), this))
{
    auto *layout = new QHBoxLayout(this);
    // The extra pixel at the bottom leaves room for the hairline that paintEvent() draws on the
    // last pixel row.
    layout->setContentsMargins(0, 12, 0, 13);
    layout->setSpacing(16);
    m_time->setObjectName(u"intervalTime"_s);
    m_title->setObjectName(u"intervalTitle"_s);
    m_subtitle->setObjectName(u"intervalSubtitle"_s);
    m_duration->setObjectName(u"intervalDuration"_s);
    m_time->setFixedWidth(75);
    ViewKit::setForeground(m_time, OmbrelTheme::muted());
    ViewKit::setForeground(m_subtitle, OmbrelTheme::muted());
    ViewKit::setForeground(m_duration, OmbrelTheme::muted());
    layout->addWidget(m_time, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    layout->addLayout(texts);
    layout->addStretch(1);
    layout->addWidget(m_duration, 0, Qt::AlignTop);
    // Comes last because setRow() inserts the icon at layout index 1, between the time and the
    // texts, which must already be in place.
    setRow(row);
}

bool IntervalRowView::setRow(const TodayState::IntervalRow &row)
{
    // The icon test matters on the first call: a row equal to the default m_row would otherwise
    // return here and never get its icon.
    if (row == m_row && m_icon)
        return false;
    // The icon widget takes its app only at construction, so a different bundle ID or name means a
    // new widget. A changed duration, as for an interval still growing, keeps the old one.
    if (!m_icon || row.bundleID != m_row.bundleID || row.appName != m_row.appName) {
        delete m_icon;
        m_icon = new AppIdentityView(row.bundleID, row.appName, true, 24, m_icons, this);
        // The cast holds because the constructor installs a QHBoxLayout. Deleting the old icon has
        // already taken it out of the layout, so index 1 is free again.
        static_cast<QHBoxLayout *>(layout())->insertWidget(1, m_icon, 0, Qt::AlignTop);
    }
    ViewKit::setTextIfChanged(m_time, row.time);
    ViewKit::setTextIfChanged(m_title, row.title);
    ViewKit::setTextIfChanged(m_subtitle, row.subtitle);
    ViewKit::setTextIfChanged(m_duration, row.duration);
    // Stored only now, since the icon test above compares against the previous row.
    m_row = row;
    return true;
}

void IntervalRowView::paintEvent(QPaintEvent *event)
{
    // The line is painted at height() - 1, inside the row, so the list layout can use zero
    // spacing.
    QWidget::paintEvent(event);
    QPainter painter(this);
    paintHairline(
        painter, Qt::Horizontal, height() - 1, 0, width(), OmbrelTheme::line().resolve(this));
}

MiddleElidedLabel::MiddleElidedLabel(QWidget *parent)
    : QWidget(parent)
{
    // The width may shrink below the hint, at which point the text is elided; the height stays at
    // one line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MiddleElidedLabel::setText(const QString &text)
{
    // The page calls this on every refresh, so equal text must not cause a new layout pass or
    // repaint.
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(ViewKit::plainToolTip(text));
    setAccessibleName(text);
    // The size hint depends on the text, so the layout has to be told to ask for it again.
    updateGeometry();
    update();
}

QSize MiddleElidedLabel::sizeHint() const
{
    // Rounded up, with room for the fractional width, so the text at its own width is not cut.
    const QFontMetricsF metrics(font());
    // A text 80.3 pixels wide asks for 82: 81 after rounding up, plus one.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, fontMetrics().height()};
}

QSize MiddleElidedLabel::minimumSizeHint() const
{
    // Four ellipsis widths, independent of the text, so a long status cannot force the page wider.
    return {fontMetrics().horizontalAdvance(u"…"_s) * 4, fontMetrics().height()};
}

void MiddleElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Elided at paint time from the current width, so a resize needs no extra handling and m_text
    // keeps the whole string.
    painter.drawText(rect(),
                     Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()));
}

// The members are initialised in declaration order, which the list depends on: m_content must
// exist before the widgets parented to it, and m_list before its layout. m_content starts without
// a parent and passes to the scroll area in setWidget().
TodayView::TodayView(AppModel &model, const ViewServices &services, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_services(services)
    , m_content(new QWidget)
    , m_summary(new MetricSummary(m_content))
    , m_dailyFocus(ViewKit::plainLabel(ViewKit::subheadlineFont(), m_content))
    , m_storage(new QWidget(m_content))
    , m_day(ViewKit::plainLabel(ViewKit::captionFont(), m_content))
    , m_status(new MiddleElidedLabel(m_content))
    , m_empty(makeEmptyState(m_content))
    , m_list(new QWidget(m_content))
    , m_listLayout(new QVBoxLayout(m_list))
    , m_footnote(ViewKit::plainLabel(ViewKit::captionFont(), m_content))
{
    setObjectName(u"todayPage"_s);
    ViewKit::makeScrollingPage(this);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A permanent scroll bar keeps the content width steady when the list grows past the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(21);
    // The page scrolls once the day's activity outgrows the window; the card never gives way.
    auto *timer = new TimerView(model, false, services, m_content);
    timer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(timer);
    layout->addWidget(ViewKit::divider(m_content));
    layout->addWidget(m_summary);
    m_dailyFocus->setObjectName(u"dailyFocus"_s);
    layout->addWidget(m_dailyFocus);
    layout->addWidget(ViewKit::divider(m_content));

    auto *retry = new QPushButton(u"Retry"_s, m_storage);
    m_storage->setObjectName(u"storageLine"_s);
    auto *storageLayout = new QHBoxLayout(m_storage);
    storageLayout->setContentsMargins(0, 0, 0, 0);
    auto *warning = ViewKit::plainLabel(ViewKit::bodyFont(), m_storage);
    warning->setText(u"\u26A0  Storage unavailable. Tracking stopped."_s);
    storageLayout->addWidget(warning, 0, Qt::AlignVCenter);
    storageLayout->addStretch(1);
    storageLayout->addWidget(retry, 0, Qt::AlignVCenter);
    retry->setObjectName(u"retryStorage"_s);
    ViewKit::setForeground(m_storage, kOrange);
    ViewKit::setForeground(warning, kOrange);
    ViewKit::setForeground(retry, kOrange);
    connect(retry, &QPushButton::clicked, this, [this] { m_model.retryStorage(); });
    layout->addWidget(m_storage);
    // Starts hidden; refresh() shows it while the model reports that collection failed.
    m_storage->hide();

    auto *header = new QHBoxLayout;
    auto *activity = ViewKit::plainLabel(BrandTheme::serif(25), m_content);
    activity->setText(u"Activity"_s);
    header->addWidget(activity, 0, Qt::AlignBaseline);
    header->addWidget(m_day, 0, Qt::AlignBaseline);
    header->addStretch(1);
    header->addWidget(m_status, 1, Qt::AlignBaseline);
    m_day->setObjectName(u"activityDay"_s);
    m_status->setObjectName(u"trackingStatus"_s);
    m_status->setFont(ViewKit::captionFont());
    ViewKit::setForeground(m_day, OmbrelTheme::muted());
    ViewKit::setForeground(m_status, OmbrelTheme::muted());
    layout->addLayout(header);

    layout->addWidget(m_empty);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_list->setObjectName(u"intervalList"_s);
    layout->addWidget(m_list);
    m_footnote->setObjectName(u"intervalFootnote"_s);
    // The text is constant, so it is set once here and later refreshes only toggle the label.
    m_footnote->setText(TodayState::footnoteText());
    ViewKit::setForeground(m_footnote, OmbrelTheme::muted());
    layout->addWidget(m_footnote);
    m_footnote->hide();
    layout->addStretch(1);

    setWidget(m_content);
    // A hidden page skips the work and catches up in showEvent(). Passing `this` as context ends
    // the connection when the page is destroyed.
    connect(&m_model, &AppModel::changed, this, [this] {
        if (isVisible())
            refresh();
    });
    // Fills the page before it is first shown; every widget that refresh() touches has to exist by
    // now.
    refresh();
}

void TodayView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    refresh();
}

// Reads everything anew from the model and can be called at any time after construction. Repeated
// calls with unchanged data leave the interval rows alone.
void TodayView::refresh()
{
    m_summary->setReports(m_model.dayTotals());

    const Preferences &preferences = m_model.preferences();
    std::optional<DailyFocus> daily;
    // The line needs working storage and a reference of at least one minute; otherwise `daily`
    // stays empty and the label is hidden. Testing this first also avoids fetching the sessions
    // for nothing.
    if (!m_model.collectionFailed() && preferences.dailyFocusMinutes >= 1) {
        const std::vector<FocusSession> sessions = m_model.visibleSessions();
        daily = DailyFocus::measure(sessions,
                                    static_cast<int>(preferences.dailyFocusMinutes),
                                    m_model.now(),
                                    m_model.calendar());
    }
    if (daily) {
        ViewKit::setTextIfChanged(m_dailyFocus, TodayState::dailyFocusText(*daily));
        // The colour is set on each pass because the goal can be reached, or the reference
        // changed, between two refreshes.
        ViewKit::setForeground(m_dailyFocus,
                               daily->reached() ? OmbrelTheme::focus() : OmbrelTheme::muted());
    }
    ViewKit::setShown(m_dailyFocus, daily.has_value());
    ViewKit::setShown(m_storage, m_model.collectionFailed());

    ViewKit::setTextIfChanged(m_day,
                              TodayState::dayText(m_model.now(), m_model.calendar(), QLocale()));
    m_status->setText(m_model.trackingStatus());
    refreshIntervals();
}

// Reconciles the row widgets with today's intervals in three steps: set the old rows aside by id,
// walk the wanted rows in order while reusing or creating widgets, then delete what was not
// claimed. Keeping the widgets is what lets the scroll position survive a refresh.
void TodayView::refreshIntervals()
{
    const std::vector<ActivityInterval> visible = m_model.visibleActivity();
    const Calendar calendar = m_model.calendar();
    const std::vector<ActivityInterval> today =
        TodayState::intervals(visible, m_model.now(), calendar, m_model.preferences().rules);
    // With 130 intervals today, 100 rows are shown; `today` keeps its full size for the footnote
    // test at the end.
    const std::size_t shown = std::min(today.size(), TodayState::kIntervalLimit);
    const QLocale locale;

    std::unordered_map<Uuid, IntervalRowView *> previous;
    // After the swap m_rowsById is empty and `previous` holds the old rows. Each reused row moves
    // back in the loop, so whatever is left in `previous` is no longer wanted.
    previous.swap(m_rowsById);
    for (std::size_t i = 0; i < shown; ++i) {
        const TodayState::IntervalRow row =
            TodayState::intervalRow(today[i], m_model.preferences().rules, calendar, locale);
        IntervalRowView *view = nullptr;
        if (auto found = previous.find(row.id); found != previous.end()) {
            view = found->second;
            // The widget pointer is copied out first, as erasing invalidates `found`. A row left
            // in the map would be deleted below while still on display.
            previous.erase(found);
            if (view->setRow(row))
                ++m_rowChanges;
        } else {
            view = new IntervalRowView(row, m_services.icons, m_list);
            ++m_rowChanges;
        }
        const int index = static_cast<int>(i);
        QLayoutItem *item = m_listLayout->itemAt(index);
        // Places before `index` are already final, so only this one needs checking. When a new
        // interval joins the top of a two-row list, it goes in at 0, the old rows slide to 1 and
        // 2, and neither is moved. That refresh adds 2 to m_rowChanges: one for making the row,
        // one for placing it.
        if (!item || item->widget() != view) {
            // Does nothing for a new row. A reused row sits further down, so taking it out first
            // does not shift `index`.
            m_listLayout->removeWidget(view);
            m_listLayout->insertWidget(index, view);
            ++m_rowChanges;
        }
        m_rowsById.emplace(row.id, view);
    }
    // These intervals have left the list, for example because the day changed, a rule now excludes
    // them or newer ones pushed them past the limit. Removing a widget from a layout does not
    // destroy it, hence the delete.
    for (auto &[id, view] : previous) {
        m_listLayout->removeWidget(view);
        delete view;
        ++m_rowChanges;
    }
    // The empty state and the list are never shown together; both depend on the filtered list, so
    // a day whose activity is all excluded counts as empty.
    ViewKit::setShown(m_empty, today.empty());
    ViewKit::setShown(m_list, !today.empty());
    // Takes the full count, not `shown`, which stops at 100 and could never exceed the limit.
    ViewKit::setShown(m_footnote, TodayState::showsFootnote(today.size()));
}

} // namespace ombrel
