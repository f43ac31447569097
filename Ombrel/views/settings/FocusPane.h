#pragma once

#include "views/ViewServices.h"
#include "views/settings/SettingsForm.h"

class QAbstractButton;
class QLabel;
class QPushButton;

namespace ombrel {

class AppModel;
class SettingsBinder;
class Stepper;

// The Focus pane: the rhythm review, the blocking settings, the profiles, the custom timer's
// three durations, and the completion sound with the notification permission.
class FocusPane : public SettingsForm
{
    Q_OBJECT
public:
    FocusPane(AppModel &model, const ViewServices &services, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *reviewRhythm() const { return m_review; }
    [[nodiscard]] Stepper *focusStepper() const { return m_focus; }
    [[nodiscard]] Stepper *shortBreakStepper() const { return m_shortBreak; }
    [[nodiscard]] Stepper *longBreakStepper() const { return m_longBreak; }
    [[nodiscard]] QAbstractButton *completionSound() const { return m_sound; }
    [[nodiscard]] QLabel *notificationStatus() const { return m_status; }
    [[nodiscard]] QPushButton *enableNotifications() const { return m_enable; }

private:
    AppModel &m_model;
    SettingsBinder *m_binder = nullptr;
    QPushButton *m_review = nullptr;
    Stepper *m_focus = nullptr;
    Stepper *m_shortBreak = nullptr;
    Stepper *m_longBreak = nullptr;
    QAbstractButton *m_sound = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_enable = nullptr;
};

} // namespace ombrel
