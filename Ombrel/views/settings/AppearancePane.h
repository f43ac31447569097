#pragma once

#include "views/settings/SettingsForm.h"

class QAbstractButton;

namespace ombrel {

class AppModel;
class SegmentedChoice;
class SettingsBinder;

// The Appearance pane: the theme, whether the app shows in the taskbar (not in a development
// build) and the desktop timer's size.
class AppearancePane : public SettingsForm
{
    Q_OBJECT
public:
    explicit AppearancePane(AppModel &model, QWidget *parent = nullptr);

    [[nodiscard]] SegmentedChoice *theme() const { return m_theme; }
    // None in a development build.
    [[nodiscard]] QAbstractButton *showInTaskbar() const { return m_taskbar; }
    [[nodiscard]] SegmentedChoice *timerSize() const { return m_size; }

private:
    SettingsBinder *m_binder = nullptr;
    SegmentedChoice *m_theme = nullptr;
    QAbstractButton *m_taskbar = nullptr;
    SegmentedChoice *m_size = nullptr;
};

} // namespace ombrel
