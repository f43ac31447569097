#pragma once

#include "platform/TaskbarPresence.h"

#include <QList>
#include <QPointer>
#include <QWindow>

#include <functional>

namespace ombrel::platform {

class OwnWindowHints;

// The taskbar entry is that of the application's main windows: each attached window gets the
// hint. Leaving the entry out is refused while no tray icon can be shown, since the application
// would then have no place left where the user can reach it.
class TaskbarPresenceWindows final : public TaskbarPresence
{
public:
    // `hints` must outlive this object; `trayAvailable` answers whether a tray icon can be shown.
    TaskbarPresenceWindows(OwnWindowHints &hints, std::function<bool()> trayAvailable);

    // Gives `window` the current choice now and every later one.
    void attach(QWindow *window);

    [[nodiscard]] bool shownInTaskbar() const override { return m_shown; }
    [[nodiscard]] bool setShownInTaskbar(bool shown) override;

private:
    OwnWindowHints &m_hints;
    std::function<bool()> m_trayAvailable;
    QList<QPointer<QWindow>> m_windows;
    bool m_shown = true;
};

} // namespace ombrel::platform
