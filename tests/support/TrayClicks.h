#pragma once

#include "Windows.h"
#include "app/TrayController.h"

#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

namespace ombrel::test {

// The tray's panel and its right-click menu, windows of their own that the tray controller owns.
inline QWidget *trayPanel()
{
    return window(QStringLiteral("trayPanel"));
}
inline QMenu *trayMenu()
{
    return window<QMenu>(QStringLiteral("trayMenu"));
}

// A click on the tray icon, as the tray host reports it; false when the tray has no icon.
inline bool clickTrayIcon(const TrayController &tray,
                          QSystemTrayIcon::ActivationReason reason = QSystemTrayIcon::Trigger)
{
    auto *icon = tray.findChild<QSystemTrayIcon *>();
    if (icon == nullptr)
        return false;
    Q_EMIT icon->activated(reason);
    QCoreApplication::processEvents();
    return true;
}

// Clicks the icon until the panel is open, since a click within a moment of its closing is taken
// for the end of the press that closed it. False when it did not open.
inline bool openPanelByClicks(const TrayController &tray)
{
    QWidget *panel = trayPanel();
    return QTest::qWaitFor(
        [&] {
            if (!panel->isVisible() && !clickTrayIcon(tray))
                return false;
            return panel->isVisible();
        },
        5000);
}

} // namespace ombrel::test
