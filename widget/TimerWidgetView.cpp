/*
 * Draws one timeline entry: it settles the colour scheme, fills the paper, then has a face built
 * from the entry paint over it. The same scheme goes to both, so they cannot disagree.
 */
#include "TimerWidgetView.h"

#include "OmbrelTheme.h"

#include <QPainter>

namespace ombrel {

QSize TimerWidgetView::size(WidgetFamily family)
{
    return family == WidgetFamily::systemMedium ? QSize(338, 158) : QSize(158, 158);
}

ColorScheme TimerWidgetView::colorScheme() const
{
    // An appearance that scheme() maps to nothing falls through to the desktop's scheme, just like
    // an absent one.
    if (entry.state && entry.state->appearance)
        if (const std::optional<ColorScheme> chosen = scheme(*entry.state->appearance))
            return *chosen;
    return systemScheme;
}

TimerWidgetFace TimerWidgetView::face() const
{
    TimerWidgetFace face;
    face.state = entry.state;
    face.date = entry.date;
    face.wide = family == WidgetFamily::systemMedium;
    face.liveCountdown = true;
    return face;
}

void TimerWidgetView::paint(QPainter &painter,
                            const QRectF &bounds,
                            std::optional<Date> countdownAt) const
{
    const ColorScheme scheme = colorScheme();
    painter.fillRect(bounds, OmbrelTheme::paper().resolve(scheme));
    face().paint(painter, bounds, scheme, countdownAt);
}

} // namespace ombrel
