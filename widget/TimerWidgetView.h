#pragma once

#include "AppearanceScheme.h"
#include "TimerEntry.h"
#include "TimerWidgetFace.h"

#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace ombrel {

// The sizes a host offers the widget in.
enum class WidgetFamily { systemSmall, systemMedium };

// The view of one timeline entry: the timer face on paper, in the state's own appearance when
// the user chose light or dark, else in the scheme of the desktop around it.
struct TimerWidgetView
{
    TimerEntry entry;
    WidgetFamily family = WidgetFamily::systemSmall;
    ColorScheme systemScheme = ColorScheme::light;

    // The points (logical pixels) a host gives each family: a square, and a wide one as tall.
    [[nodiscard]] static QSize size(WidgetFamily family);

    [[nodiscard]] ColorScheme colorScheme() const;
    // The face this entry shows; the wide one for the medium family.
    [[nodiscard]] TimerWidgetFace face() const;

    // Paints the paper and the face into `bounds`. `countdownAt`: the moment the live countdown
    // has reached when the host redraws between entries.
    void paint(QPainter &painter,
               const QRectF &bounds,
               std::optional<Date> countdownAt = std::nullopt) const;
};

} // namespace ombrel
