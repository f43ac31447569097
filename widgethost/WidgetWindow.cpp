/*
 * Draws one widget card and wakes itself when its picture has to change. A new timeline, each of
 * the three timers and nothing else lead to refresh, which reads the clock, takes the due entry
 * from the schedule into m_entry and sets the timers again. Painting reads m_entry and the clock
 * afresh, so a repaint is enough to move the countdown on.
 */
#include "WidgetWindow.h"

#include "OmbrelTheme.h"
#include "SystemColorScheme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ombrel {

namespace {

// Milliseconds until `later`, within what a timer can wait for.
int millisecondsUntil(Date later, Date now)
{
    // Rounded up so that the timer does not aim short of the moment: 0.2504 s becomes 251 ms.
    const double ms = std::ceil((later - now) * 1000);
    // Written as a negation so that NaN also ends here and never reaches the cast.
    if (!(ms > 0))
        return 0;
    // Capped at one day, which fits an int; a wait cut short just leads to another refresh, which
    // sets the rest.
    return ms < 24 * 3600 * 1000.0 ? static_cast<int>(ms) : 24 * 3600 * 1000;
}

} // namespace

WidgetWindow::WidgetWindow(const WidgetExtension &extension,
                           WidgetFamily family,
                           bool masked,
                           std::function<Date()> clock,
                           platform::OwnWindowHints *hints)
    : DesktopCardWindow(masked, hints)
    , m_extension(extension)
    , m_family(family)
    , m_clock(std::move(clock))
{
    setObjectName(family == WidgetFamily::systemMedium ? QStringLiteral("widgetMedium")
                                                       : QStringLiteral("widgetSmall"));
    setWindowTitle(extension.configuration().displayName);
    setFixedSize(TimerWidgetView::size(family));

    // Single shot, because refresh works out a new delay each time.
    m_nextEntry.setSingleShot(true);
    m_nextEntry.setTimerType(Qt::PreciseTimer);
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    m_wallCheck.setInterval(60 * 1000);
    connect(&m_nextEntry, &QTimer::timeout, this, &WidgetWindow::refresh);
    connect(&m_wallCheck, &QTimer::timeout, this, &WidgetWindow::refresh);
    // The repaint is asked for here because refresh does so only when the entry changes, and a
    // tick usually falls within the same entry.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        update();
        refresh();
    });
    connect(&AppearanceResolver::current(),
            &AppearanceResolver::changed,
            this,
            qOverload<>(&QWidget::update));
}

void WidgetWindow::setTimeline(TimerTimeline timeline)
{
    m_schedule = WidgetSchedule(std::move(timeline));
    refresh();
    update();
}

TimerWidgetView WidgetWindow::view() const
{
    return TimerWidgetView{m_entry, m_family, AppearanceResolver::current().systemScheme()};
}

// False once the deadline is reached, and for an entry dated at or after its own deadline; refresh
// then stops the tick and paintEvent passes no countdown date.
bool WidgetWindow::countsDown(Date now) const
{
    return m_entry.state && m_entry.state->deadline && *m_entry.state->deadline > m_entry.date &&
           *m_entry.state->deadline > now;
}

void WidgetWindow::refresh()
{
    const Date now = m_clock();
    if (const TimerEntry *due = m_schedule.entryAt(now); due && !(*due == m_entry)) {
        m_entry = *due;
        update();
    }
    if (const std::optional<Date> next = m_schedule.nextChange(now))
        m_nextEntry.start(millisecondsUntil(*next, now));
    else
        m_nextEntry.stop();
    // The countdown turns over where the seconds left to the deadline are whole.
    if (countsDown(now)) {
        // With 12.3 s left the tick comes in about 0.3 s, as 12 is reached. Within a millisecond
        // of a whole second it waits a full second instead, so the same boundary does not fire
        // twice.
        const double left = *m_entry.state->deadline - now;
        const double toBoundary = left - std::floor(left);
        m_tick.start(millisecondsUntil(now + (toBoundary > 0.001 ? toBoundary : 1.0), now));
    } else {
        m_tick.stop();
    }
    // Starting a running timer begins its minute anew, so this check fires only after a minute
    // without a refresh.
    if (!m_schedule.isEmpty())
        m_wallCheck.start();
}

void WidgetWindow::paintCard(QPainter &painter,
                             const QRectF &bounds,
                             const WidgetExtension &extension,
                             const TimerWidgetView &view,
                             std::optional<Date> countdownAt)
{
    // Save and restore keep the clip and the render hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    painter.setClipPath(card);
    extension.paint(painter, bounds, view, countdownAt);
    painter.restore();
}

void WidgetWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Date now = m_clock();
    paintCard(painter,
              QRectF(rect()),
              m_extension,
              view(),
              countsDown(now) ? std::optional<Date>(now) : std::nullopt);
}

} // namespace ombrel
