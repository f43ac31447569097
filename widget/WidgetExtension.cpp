/*
 * Joins the provider, the view and the landscape behind the one interface a host calls. Requests
 * for entries pass straight to the provider and painting to the view; the only work of its own is
 * sizing the landscape and computing it ahead of the first paint.
 */
#include "WidgetExtension.h"

#include "MountainLandscape.h"

#include <QThreadPool>

namespace ombrel {

TimerWidgetExtension::TimerWidgetExtension()
{
    // Set in the constructor so that it precedes prepare(), which computes the image.
    MountainLandscape::setBitmapSize(OmbrelWidgets::kLandscapeSize);
}

WidgetConfiguration TimerWidgetExtension::configuration() const
{
    return OmbrelWidgets::body();
}

TimerEntry TimerWidgetExtension::placeholder() const
{
    return m_provider.placeholder();
}

void TimerWidgetExtension::getSnapshot(
    const WidgetContext &context, const std::function<void(const TimerEntry &)> &completion) const
{
    m_provider.getSnapshot(context, completion);
}

void TimerWidgetExtension::getTimeline(
    const WidgetContext &context,
    const std::function<void(const TimerTimeline &)> &completion) const
{
    m_provider.getTimeline(context, completion);
}

void TimerWidgetExtension::prepare(std::function<void()> ready)
{
    // The landscape takes a noticeable moment to compute; the pool's thread makes it once and
    // every face of the process then shares it.
    QThreadPool::globalInstance()->start([ready = std::move(ready)] {
        (void)MountainLandscape::image();
        // Runs on the pool's thread, after the image is made; a caller with GUI work to do must
        // move it to its own thread.
        if (ready)
            ready();
    });
}

void TimerWidgetExtension::paint(QPainter &painter,
                                 const QRectF &bounds,
                                 const TimerWidgetView &view,
                                 std::optional<Date> countdownAt) const
{
    view.paint(painter, bounds, countdownAt);
}

} // namespace ombrel
