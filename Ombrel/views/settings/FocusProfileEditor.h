#pragma once

#include "FocusProfile.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace ombrel {

class Stepper;

// The inline form of one profile: its name, the hint on its length, a stepper in whole
// minutes for each duration, and "Save profile" (only while the profile is valid) with
// "Cancel". It edits its own copy, taken from the draft it was made with.
class FocusProfileEditor : public QWidget
{
    Q_OBJECT

public:
    FocusProfileEditor(const FocusProfile &draft,
                       std::function<void(const FocusProfile &)> save,
                       std::function<void()> cancel,
                       QWidget *parent = nullptr);

    [[nodiscard]] const FocusProfile &profile() const { return m_profile; }

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }

private:
    // Shows the durations and whether the profile may be saved.
    void updateControls();

    FocusProfile m_profile;
    QLineEdit *m_name;
    Stepper *m_focus;
    Stepper *m_shortBreak;
    Stepper *m_longBreak;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace ombrel
