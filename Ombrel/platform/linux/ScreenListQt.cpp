/*
 * Lists the primary screen first, then the others in Qt's order, each as its full and its
 * available geometry; with no primary screen the list starts with the others.
 */
#include "platform/linux/ScreenListQt.h"

#include <QGuiApplication>
#include <QScreen>

namespace ombrel::platform {

std::vector<ScreenList::Screen> ScreenListQt::screens() const
{
    std::vector<Screen> result;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        result.push_back({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            result.push_back({screen->geometry(), screen->availableGeometry()});
    return result;
}

} // namespace ombrel::platform
