#pragma once

#include "views/settings/SettingsState.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;

namespace ombrel {

// A label with − and + buttons. It shows the value it is given as it is, never clamped, and
// writes nothing itself: a press announces the stepped value, kept inside the range, and the
// owner stores it and gives the stored value back. A button whose step would leave the range is
// disabled.
class Stepper : public QWidget
{
    Q_OBJECT
public:
    Stepper(SettingsState::StepRange range, QWidget *parent = nullptr);

    // Shows `value` with `label` (the whole text, value included).
    void setValue(std::int64_t value, const QString &label);
    [[nodiscard]] std::int64_t value() const { return m_value; }

Q_SIGNALS:
    void stepped(std::int64_t value);

private:
    void updateButtons();

    SettingsState::StepRange m_range;
    std::int64_t m_value = 0;
    QLabel *m_label = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_up = nullptr;
};

} // namespace ombrel
