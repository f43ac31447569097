#pragma once

#include "SupportedBrowser.h"
#include "views/ViewServices.h"
#include "views/settings/SettingsForm.h"

#include <array>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace ombrel {

class AppModel;
class SettingsBinder;
class Stepper;

// The Tracking pane: the activity switch and idle limit, one switch per browser whose website
// is read (with its status and Retry while on), and launch at login.
class TrackingPane : public SettingsForm
{
    Q_OBJECT
public:
    TrackingPane(AppModel &model, const ViewServices &services, QWidget *parent = nullptr);

    struct BrowserRow
    {
        QAbstractButton *toggle = nullptr;
        QWidget *statusRow = nullptr;
        QLabel *status = nullptr;
        QPushButton *retry = nullptr;
    };

    [[nodiscard]] QAbstractButton *trackActivity() const { return m_tracking; }
    [[nodiscard]] Stepper *idleStepper() const { return m_idle; }
    [[nodiscard]] const BrowserRow &browser(SupportedBrowser browser) const;
    [[nodiscard]] QAbstractButton *launchAtLogin() const { return m_login; }

private:
    AppModel &m_model;
    SettingsBinder *m_binder = nullptr;
    QAbstractButton *m_tracking = nullptr;
    Stepper *m_idle = nullptr;
    std::array<BrowserRow, 3> m_browsers{};
    QAbstractButton *m_login = nullptr;
};

} // namespace ombrel
