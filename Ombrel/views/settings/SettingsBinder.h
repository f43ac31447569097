#pragma once

#include "TimerConfiguration.h"
#include "store/Preferences.h"
#include "views/settings/SettingsState.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;

namespace ombrel {

class AppModel;
class SegmentedChoice;
class Stepper;

// A value a control shows and writes: read gives the model's current value, write asks the
// model to change it (which it may refuse).
template<typename T>
struct Binding
{
    std::function<T()> read;
    std::function<void(const T &)> write;
};

// Ties a pane's controls to the model. A control never keeps a value of its own: after each
// write, whether the model took it or not, and after each change the model publishes, every
// control is set again from the model, so a refused or failed write shows the old value. The
// storage state is redrawn with the error message and the tracking status, which change with
// it.
class SettingsBinder : public QObject
{
    Q_OBJECT
public:
    explicit SettingsBinder(AppModel &model, QObject *parent = nullptr);

    // One field of the preferences, written through the model's single writer with a change
    // that assigns that field alone.
    template<typename T>
    [[nodiscard]] Binding<T> preference(T Preferences::*field)
    {
        AppModel *model = &m_model;
        return {[model, field] { return preferencesOf(*model).*field; },
                [model, field](const T &value) {
                    (void)update(*model, [field, value](Preferences &p) { p.*field = value; });
                }};
    }
    // One duration of the custom timer in whole minutes: read cut toward zero, written as
    // minutes × 60 seconds.
    [[nodiscard]] Binding<std::int64_t> minutes(double TimerConfiguration::*field);

    void toggle(QAbstractButton *button, Binding<bool> binding);
    void choice(SegmentedChoice *choice, Binding<int> binding);
    // `label` gives the stepper's whole text for a value.
    void stepper(Stepper *stepper,
                 Binding<std::int64_t> binding,
                 std::function<QString(std::int64_t)> label);
    // Anything else the pane shows from the model, redrawn with the controls.
    void onRefresh(std::function<void()> redraw);

    // Sets every control from the model.
    void refresh();

private:
    [[nodiscard]] static const Preferences &preferencesOf(const AppModel &model);
    static bool update(AppModel &model, const std::function<void(Preferences &)> &change);

    AppModel &m_model;
    std::vector<std::function<void()>> m_redraws;
};

} // namespace ombrel
