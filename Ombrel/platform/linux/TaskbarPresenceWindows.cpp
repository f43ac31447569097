/*
 * Applies one taskbar choice to all attached windows. attach() gives a new window the stored
 * choice, and setShownInTaskbar() stores a new one and passes it on; a refusal changes nothing.
 */
#include "platform/linux/TaskbarPresenceWindows.h"

#include "platform/OwnWindowHints.h"

#include <utility>

namespace ombrel::platform {

TaskbarPresenceWindows::TaskbarPresenceWindows(OwnWindowHints &hints,
                                               std::function<bool()> trayAvailable)
    : m_hints(hints)
    , m_trayAvailable(std::move(trayAvailable))
{}

void TaskbarPresenceWindows::attach(QWindow *window)
{
    if (!window)
        return;
    m_windows.append(window);
    m_hints.setShownInTaskbar(*window, m_shown);
}

bool TaskbarPresenceWindows::setShownInTaskbar(bool shown)
{
    if (!shown && !m_trayAvailable())
        return false;
    m_shown = shown;
    // A QPointer turns null when its window is destroyed; these must go before the loop
    // dereferences them.
    m_windows.removeAll(nullptr);
    for (const QPointer<QWindow> &window : std::as_const(m_windows))
        m_hints.setShownInTaskbar(*window, shown);
    return true;
}

} // namespace ombrel::platform
