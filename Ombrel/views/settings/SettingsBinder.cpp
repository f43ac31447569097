/*
 * Keeps controls and model in step through a list of redraw callbacks. Each bound control adds one
 * callback that reads the model, and its user signal writes to the model and then runs the whole
 * list; model signals run the same list. Binding does not draw, so a control shows the model's
 * value only after the next refresh.
 */
#include "views/settings/SettingsBinder.h"

#include "model/AppModel.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/Stepper.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalBlocker>

namespace ombrel {

SettingsBinder::SettingsBinder(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    // What the controls show; the heartbeat's clock is not among it.
    for (auto signal : {&AppModel::preferencesChanged,
                        &AppModel::browserStatusChanged,
                        &AppModel::notificationStatusChanged,
                        &AppModel::loginEnabledChanged,
                        &AppModel::trackingStatusChanged,
                        &AppModel::errorMessageChanged})
        connect(&m_model, signal, this, &SettingsBinder::refresh);
}

const Preferences &SettingsBinder::preferencesOf(const AppModel &model)
{
    return model.preferences();
}

bool SettingsBinder::update(AppModel &model, const std::function<void(Preferences &)> &change)
{
    return model.updatePreferences(change);
}

Binding<std::int64_t> SettingsBinder::minutes(double TimerConfiguration::*field)
{
    // The bindings capture the model and not the binder, so they stay usable for as long as the
    // model lives.
    AppModel *model = &m_model;
    return {
        [model, field] { return SettingsState::minutesShown(model->preferences().timer.*field); },
        [model, field](const std::int64_t &minutes) {
            (void)model->updatePreferences([field, minutes](Preferences &p) {
                // Writing stores whole minutes only: 1530 seconds reads as 25, and writing 25 back
                // stores 1500.
                p.timer.*field = static_cast<double>(minutes * 60);
            });
        }};
}

void SettingsBinder::toggle(QAbstractButton *button, Binding<bool> binding)
{
    button->setCheckable(true);
    // The callback stays in the list after the button is destroyed; the guarded pointer then turns
    // null and the callback does nothing.
    QPointer<QAbstractButton> guarded(button);
    auto redraw = [guarded, read = binding.read] {
        if (!guarded)
            return;
        const bool value = read();
        if (guarded->isChecked() != value) {
            // Without the blocker, setChecked would emit toggled and write the value just read
            // back to the model.
            const QSignalBlocker blocker(guarded);
            guarded->setChecked(value);
        }
    };
    connect(button, &QAbstractButton::toggled, this, [this, write = binding.write](bool value) {
        write(value);
        refresh();
    });
    m_redraws.push_back(std::move(redraw));
}

void SettingsBinder::choice(SegmentedChoice *choice, Binding<int> binding)
{
    QPointer<SegmentedChoice> guarded(choice);
    m_redraws.push_back([guarded, read = binding.read] {
        if (guarded)
            guarded->setCurrent(read());
    });
    connect(choice, &SegmentedChoice::chosen, this, [this, write = binding.write](int index) {
        write(index);
        refresh();
    });
}

void SettingsBinder::stepper(Stepper *stepper,
                             Binding<std::int64_t> binding,
                             std::function<QString(std::int64_t)> label)
{
    QPointer<Stepper> guarded(stepper);
    m_redraws.push_back([guarded, read = binding.read, label] {
        if (!guarded)
            return;
        const std::int64_t value = read();
        guarded->setValue(value, label(value));
    });
    connect(stepper, &Stepper::stepped, this, [this, write = binding.write](std::int64_t value) {
        write(value);
        refresh();
    });
}

// The callback is never removed and has no guard of its own, so whatever it captures must outlive
// the binder or be checked inside it.
void SettingsBinder::onRefresh(std::function<void()> redraw)
{
    m_redraws.push_back(std::move(redraw));
}

// Walks the list directly, so a redraw must not bind further controls: growing the vector would
// invalidate the loop.
void SettingsBinder::refresh()
{
    for (const auto &redraw : m_redraws)
        redraw();
}

} // namespace ombrel
