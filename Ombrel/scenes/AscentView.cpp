/*
 * Draws the climb from a copy of the timer and the current uptime, and decides when to keep
 * redrawing. Each paint works out the progress afresh, so frame ticks only ask for a repaint and
 * hold no animation state. Changes of timer, layout, motion preference, visibility or window
 * activation lead to updateTimeline, which starts or stops the ticks as shouldAnimate says.
 */
#include "AscentView.h"

#include "AscentTrail.h"
#include "Hiker.h"
#include "MountainBackdrop.h"
#include "SystemColorScheme.h"
#include "platform/MotionPreference.h"
#include "platform/Uptime.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ombrel {

AscentView::AscentView(const platform::Uptime &uptime,
                       platform::MotionPreference *motion,
                       QWidget *parent)
    : QWidget(parent)
    , m_uptime(uptime)
    , m_motion(motion)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_frames.setTimerType(Qt::PreciseTimer);
    // Integer division makes this 41 ms.
    m_frames.setInterval(1000 / 24);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (motion)
        connect(motion, &platform::MotionPreference::changed, this, [this] {
            updateTimeline();
            update();
        });
    connect(&AppearanceResolver::current(),
            &AppearanceResolver::changed,
            this,
            qOverload<>(&QWidget::update));
}

void AscentView::setTimer(const PomodoroEngine &timer)
{
    m_timer = timer;
    updateTimeline();
    update();
}

void AscentView::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    updateTimeline();
    update();
}

double AscentView::climbProgress(const PomodoroEngine &timer, double uptime)
{
    if (!timer.session())
        return timer.nextKind() != SessionKind::focus ? 1.0 : 0.0;
    // A plan of 1500 s with 375 s elapsed gives 0.25. A zero plan gives infinity, clamped to 1, or
    // not a number when nothing has elapsed either, which std::clamp would let through.
    const double progress = timer.elapsed(uptime) / timer.session()->plannedDuration;
    if (std::isnan(progress))
        return 0.0;
    return std::clamp(progress, 0.0, 1.0);
}

AscentView::Layout AscentView::layout(QSizeF size, bool compact)
{
    const double w = size.width();
    const double h = size.height();
    const double sw = w * (compact ? 0.56 : 0.65);
    const double sh = std::min(0.56 * sw, h);
    Layout result;
    result.scene = QRectF(w - sw, h / 2 - sh / 2, sw, sh);
    result.figure = std::min(compact ? 21.0 : 36.0, 0.19 * sh);
    return result;
}

void AscentView::paint(QPainter &painter,
                       QSizeF size,
                       const PomodoroEngine &timer,
                       double uptime,
                       bool compact,
                       bool animating,
                       ColorScheme scheme)
{
    const Layout l = layout(size, compact);
    // Negated tests, so that a size that is not a number is refused along with zero and negative
    // ones.
    if (!(l.scene.width() > 0) || !(l.scene.height() > 0))
        return;
    MountainBackdrop::paint(painter, l.scene, scheme);

    const double p = climbProgress(timer, uptime);
    const double x = AscentTrail::xForProgress(p);
    const QRectF figure =
        AscentTrail::figureFrame(x, l.scene.size(), l.figure).translated(l.scene.topLeft());
    // At the summit the hiker stops walking even while the timer runs.
    Hiker(timer.elapsed(uptime), animating && p < 1, x, l.scene.size())
        .paint(painter, figure, scheme);
}

void AscentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter,
          size(),
          m_timer,
          m_uptime.seconds(),
          m_compact,
          shouldAnimate(),
          drawingScheme(this));
}

void AscentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_visible = true;
    // The window's activation reaches only the window itself.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        // The view may have moved to another window since it was last shown, so the filter moves
        // with it. The QPointer is null if the old window is gone.
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    updateTimeline();
}

void AscentView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_visible = false;
    updateTimeline();
}

bool AscentView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
        // Asked after the event, when the window's activation has changed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                updateTimeline();
                update();
            },
            Qt::QueuedConnection);
    }
    // The event is passed on, so the window still handles its own activation.
    return QWidget::eventFilter(watched, event);
}

bool AscentView::shouldAnimate() const
{
    // A preference that was not given or has been destroyed leaves m_motion null and counts as
    // motion allowed.
    const bool reduce = m_motion && m_motion->reduceMotion();
    return m_visible && m_timer.phase() == TimerPhase::running && !reduce &&
           (m_compact || isActiveWindow());
}

void AscentView::updateTimeline()
{
    // Paused, not removed: the figure stays where the last redraw put it.
    if (shouldAnimate())
        m_frames.start();
    else
        m_frames.stop();
}

} // namespace ombrel
