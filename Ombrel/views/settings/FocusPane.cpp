/*
 * Builds the focus page of the settings as a column of form sections and ties its controls to the
 * model. The timer steppers and the sound switch are handed to one SettingsBinder, while the
 * buttons call the model directly. The blocking and profile sections come ready-made from helper
 * functions that get the same model and services. A single refresh at the end of the constructor
 * fills the controls, and later refreshes keep the notification row current.
 */
#include "views/settings/FocusPane.h"

#include "LanguagePick.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/settings/SettingsBinder.h"
#include "views/settings/SettingsSlots.h"
#include "views/settings/SettingsState.h"
#include "views/settings/Stepper.h"

#include "views/settings/ToggleSwitch.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ombrel {

using namespace Qt::StringLiterals;

FocusPane::FocusPane(AppModel &model, const ViewServices &services, QWidget *parent)
    : SettingsForm(parent)
    , m_model(model)
{
    setObjectName(u"focusPane"_s);
    m_binder = new SettingsBinder(model, this);

    FormSection *rhythm = addSection(localized(u"Tu ritmo"_s, u"Your rhythm"_s));
    auto *review =
        new QPushButton(localized(u"Revisar mi ritmo…"_s, u"Review my rhythm…"_s), rhythm);
    review->setObjectName(u"reviewRhythm"_s);
    auto *reviewRow = new QHBoxLayout;
    reviewRow->addWidget(review);
    reviewRow->addStretch(1);
    rhythm->addRow(reviewRow);
    rhythm->addRow(
        formCaption(localized(u"Ajusta las sesiones, las pausas y tu referencia diaria."_s,
                              u"Adjust your sessions, breaks and daily focus time."_s),
                    rhythm));
    // The dashboard presents the rhythm setup over itself while the model asks for it.
    connect(review, &QPushButton::clicked, this, [this] { m_model.setShowOnboarding(true); });

    addSection(makeBlockingSection(model, services, this));
    addSection(makeProfilesSection(model, services, this));

    FormSection *timer = addSection(u"Custom timer"_s);
    timer->setObjectName(u"customTimer"_s);
    // One row of the table below. The pointer to member names the TimerConfiguration field that a
    // stepper edits, so a single loop can bind the three durations; a further duration needs only
    // another row.
    struct Duration
    {
        QString name;
        double TimerConfiguration::*field;
        SettingsState::StepRange range;
        QString objectName;
    };
    const Duration durations[] = {
        {u"Focus"_s, &TimerConfiguration::focus, SettingsState::kFocusMinutes, u"focusMinutes"_s},
        {u"Short break"_s,
         &TimerConfiguration::shortBreak,
         SettingsState::kShortBreakMinutes,
         u"shortBreakMinutes"_s},
        {u"Long break"_s,
         &TimerConfiguration::longBreak,
         SettingsState::kLongBreakMinutes,
         u"longBreakMinutes"_s},
    };
    for (const Duration &d : durations) {
        auto *stepper = new Stepper(d.range, timer);
        stepper->setObjectName(d.objectName);
        timer->addRow(stepper);
        // The name is copied into the label callback because the table is local to this
        // constructor, and the callback is still needed after it returns. The callback gets whole
        // minutes and gives back the full text of the stepper.
        m_binder->stepper(stepper, m_binder->minutes(d.field), [name = d.name](std::int64_t m) {
            return SettingsState::timerStepperLabel(name, m);
        });
    }
    timer->addRow(formCaption(u"Used when Custom is selected. New sessions start manually; every "
                              "fourth focus is followed by a long break."_s,
                              timer));

    FormSection *sound = addSection(u"Sound & notifications"_s);
    auto *soundSwitch = new ToggleSwitch(u"Completion sound"_s, sound);
    soundSwitch->setObjectName(u"completionSound"_s);
    sound->addRow(soundSwitch);
    // The switch is bound to the soundEnabled preference by its member pointer, so no handler of
    // its own is needed here.
    m_binder->toggle(soundSwitch, m_binder->preference(&Preferences::soundEnabled));
    auto *statusRow = new QHBoxLayout;
    m_status = ViewKit::plainLabel(ViewKit::bodyFont(), sound);
    m_status->setObjectName(u"notificationStatus"_s);
    ViewKit::setForeground(m_status, OmbrelTheme::muted());
    statusRow->addWidget(m_status, 0, Qt::AlignVCenter);
    statusRow->addStretch(1);
    m_enable = new QPushButton(u"Enable notifications"_s, sound);
    m_enable->setObjectName(u"enableNotifications"_s);
    statusRow->addWidget(m_enable, 0, Qt::AlignVCenter);
    sound->addRow(statusRow);
    // Only asks the model. The status text and the button are not touched here; they change when
    // the refresh callback below next runs.
    connect(m_enable, &QPushButton::clicked, this, [this] { m_model.requestNotifications(); });
    // The notification row has no ready-made binding, so it reads the model itself. The text is
    // set only if it differs, and the button follows the same availability rules that the data
    // pane uses for its buttons.
    m_binder->onRefresh([this] {
        ViewKit::setTextIfChanged(m_status, m_model.notificationStatus());
        m_enable->setEnabled(
            SettingsState::availability(m_model.preview(), m_model.collectionFailed())
                .notifications);
    });

    // Runs after the bindings and the callback are registered, so that this first pass reaches
    // them; the status label has no text until then.
    m_binder->refresh();
}

} // namespace ombrel
