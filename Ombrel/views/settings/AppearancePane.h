#pragma once

#include "views/settings/SettingsForm.h"

namespace ombrel {

class AppModel;
class SettingsBinder;

// The Appearance pane: the theme, whether the app shows in the taskbar (not in a development
// build) and the desktop timer's size.
class AppearancePane : public SettingsForm
{
    Q_OBJECT
public:
    explicit AppearancePane(AppModel &model, QWidget *parent = nullptr);

private:
    SettingsBinder *m_binder = nullptr;
};

} // namespace ombrel
