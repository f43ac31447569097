#pragma once

#include "views/ViewServices.h"
#include "views/settings/SettingsForm.h"

class QLabel;
class QPushButton;

namespace ombrel {

class AppModel;
class SettingsBinder;

// The Focus pane: the rhythm review, the blocking settings, the profiles, the custom timer's
// three durations, and the completion sound with the notification permission.
class FocusPane : public SettingsForm
{
    Q_OBJECT
public:
    FocusPane(AppModel &model, const ViewServices &services, QWidget *parent = nullptr);

private:
    AppModel &m_model;
    SettingsBinder *m_binder = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_enable = nullptr;
};

} // namespace ombrel
