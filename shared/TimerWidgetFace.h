#pragma once

#include "AppearanceScheme.h"
#include "TimerDisplay.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace ombrel {

// The one drawing of the timer shown outside the application's windows, in the desktop timer and
// in the widget: the session's title, a pause mark, the time left in large light digits and, in
// the lower right corner, the mountain with the figure at the point of the climb reached. A pure
// function of its four fields; it draws no background of its own.
struct TimerWidgetFace
{
    std::optional<TimerDisplay> state; // none: there is no timer state
    Date date = 0;                     // the moment the face shows
    bool wide = false;                 // the wide layout instead of the square one
    bool liveCountdown = false;        // count down from `date` to the deadline by itself

    // How the time is shown.
    enum class TimeStyle {
        caption,   // "Open timer", in small type
        clock,     // clockText() of the seconds left
        countdown, // a countdown the host advances by itself (see countdownText)
    };

    // Everything the face draws, in the face's own coordinates (points as logical pixels).
    struct Layout
    {
        QString title;
        bool pauseMark = false;
        QString time;
        TimeStyle timeStyle = TimeStyle::caption;
        double seconds = 0;  // left at `date`
        double progress = 0; // elapsed fraction at `date`
        double timePointSize = 0;
        QRectF scene; // the mountain, flush right and 6 points above the bottom
        double figureX = 0;
        QRectF figure; // the hiker's canvas
    };

    // `countdownAt`: where a live countdown has got to when a host redraws it between two faces
    // (`date` when none); everything else is still drawn for `date`.
    [[nodiscard]] Layout layout(QSizeF size, std::optional<Date> countdownAt = std::nullopt) const;

    // Paints the face into `bounds` in the colours of `scheme`.
    void paint(QPainter &painter,
               const QRectF &bounds,
               ColorScheme scheme,
               std::optional<Date> countdownAt = std::nullopt) const;
};

// The live countdown's text for `seconds` left: "M:SS", or "H:MM:SS" from an hour on; the
// seconds rounded up, and nothing that is not finite or beyond 99999 hours turned into a number.
[[nodiscard]] QString countdownText(double seconds);

} // namespace ombrel
