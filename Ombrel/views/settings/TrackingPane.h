#pragma once

#include "views/ViewServices.h"
#include "views/settings/SettingsForm.h"

#include <array>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace ombrel {

class AppModel;
class SettingsBinder;

// The Tracking pane: the activity switch and idle limit, one switch per browser whose website
// is read (with its status and Retry while on), and launch at login.
class TrackingPane : public SettingsForm
{
    Q_OBJECT
public:
    TrackingPane(AppModel &model, const ViewServices &services, QWidget *parent = nullptr);

private:
    struct BrowserRow
    {
        QAbstractButton *toggle = nullptr;
        QWidget *statusRow = nullptr;
        QLabel *status = nullptr;
        QPushButton *retry = nullptr;
    };

    AppModel &m_model;
    SettingsBinder *m_binder = nullptr;
    QAbstractButton *m_tracking = nullptr;
    std::array<BrowserRow, 3> m_browsers{};
    QAbstractButton *m_login = nullptr;
};

} // namespace ombrel
