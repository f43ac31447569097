#pragma once

#include "Children.h"
#include "ShownChildren.h"

#include "views/settings/SettingsView.h"

#include <QScrollArea>

namespace ombrel::test {

// The settings page that `page` shows while the dashboard shows Settings, else none. A page
// turned away from is hidden at once and deleted later, so it may still be there beside the new
// one.
inline SettingsView *shownSettings(const QWidget &page)
{
    return shownChild<SettingsView>(page, QStringLiteral("settingsView"));
}

// The pane that the settings page's form shows.
inline QWidget *shownPane(const SettingsView &view)
{
    return child<QScrollArea>(view, QStringLiteral("settingsForm"))->widget();
}

} // namespace ombrel::test
