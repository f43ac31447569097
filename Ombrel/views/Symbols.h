#pragma once

#include <QColor>
#include <QIcon>

namespace ombrel {

// The few line symbols of the dashboard and the tray panel, drawn in one colour.
enum class Symbol {
    sun,
    chart,
    gear,
    power,
    pauseCircle,
    playCircle,
    hammer,
    magnifier,
    globe,
    trash,
    ellipsis,
    checkmarkCircle,
    circle,
};

// The symbol in `color`, at `size` logical pixels, drawn for every size and device pixel ratio
// it is shown at.
[[nodiscard]] QIcon symbolIcon(Symbol symbol, const QColor &color, int size = 16);

} // namespace ombrel
