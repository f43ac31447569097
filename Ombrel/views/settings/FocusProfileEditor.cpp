/*
 * Edits a private copy of a focus profile and hands it to a callback when the user saves. Typing
 * and stepping write into m_profile, and updateControls then shows the durations again and decides
 * whether saving is allowed. The caller's draft is never changed, so cancelling needs no undo.
 * What happens to the form after either button is left to the callbacks.
 */
#include "views/settings/FocusProfileEditor.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "views/settings/ProfileListState.h"
#include "views/settings/Stepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// Only the limits go into the stepper. The title of the range is used later, when updateControls
// builds the label.
Stepper *durationStepper(const ProfileList::StepperRange &range, QWidget *parent)
{
    return new Stepper(SettingsState::StepRange{range.minimum, range.maximum}, parent);
}

} // namespace

FocusProfileEditor::FocusProfileEditor(const FocusProfile &draft,
                                       std::function<void(const FocusProfile &)> save,
                                       std::function<void()> cancel,
                                       QWidget *parent)
    : QWidget(parent)
    , m_profile(draft)
    , m_name(new QLineEdit(this))
    , m_focus(durationStepper(ProfileList::focusRange(), this))
    , m_shortBreak(durationStepper(ProfileList::shortBreakRange(), this))
    , m_longBreak(durationStepper(ProfileList::longBreakRange(), this))
    , m_save(new QPushButton(u"Save profile"_s, this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
{
    setObjectName(u"profileEditor"_s);
    m_name->setObjectName(u"profileName"_s);
    m_name->setPlaceholderText(u"Profile name"_s);
    m_name->setAccessibleName(u"Profile name"_s);
    // The text is set before textChanged is connected, so filling the field does not run the
    // handler while the form is still being built.
    m_name->setText(QString::fromStdString(m_profile.name));
    QLabel *hint = ViewKit::plainLabel(ViewKit::captionFont(), this);
    hint->setText(u"Use 1–40 characters."_s);
    ViewKit::setForeground(hint, OmbrelTheme::muted());
    m_focus->setObjectName(u"profileFocus"_s);
    m_shortBreak->setObjectName(u"profileShortBreak"_s);
    m_longBreak->setObjectName(u"profileLongBreak"_s);
    m_save->setObjectName(u"profileSave"_s);
    m_cancel->setObjectName(u"profileCancel"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    layout->addWidget(m_name);
    layout->addWidget(hint);
    layout->addWidget(m_focus);
    layout->addWidget(m_shortBreak);
    layout->addWidget(m_longBreak);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.name = text.toStdString();
        // Validity is judged on the whole profile, so each edit of the name or of a duration
        // checks it again.
        updateControls();
    });
    const struct
    {
        Stepper *stepper;
        double TimerConfiguration::*duration;
    } steppers[] = {
        {m_focus, &TimerConfiguration::focus},
        {m_shortBreak, &TimerConfiguration::shortBreak},
        {m_longBreak, &TimerConfiguration::longBreak},
    };
    // The loop variable ends with the loop, so each handler copies the member pointer it writes
    // through.
    for (const auto &s : steppers) {
        connect(s.stepper, &Stepper::stepped, this, [this, duration = s.duration](std::int64_t m) {
            // The stepper counts minutes and the profile holds seconds: 25 is stored as 1500.0.
            m_profile.timer.*duration = ProfileList::seconds(static_cast<int>(m));
            updateControls();
        });
    }
    // The callback is moved into the handler, so the constructor's parameter must not be used
    // after this. The check is repeated at the click, so an invalid profile is not handed over
    // even if the button's state were out of date. The callback receives a reference to the
    // editor's own profile and must copy what it wants to keep.
    connect(m_save, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (m_profile.isValid())
            save(m_profile);
    });
    connect(m_cancel, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    // Gives the steppers their first values and labels, and sets the state of the save button for
    // the draft.
    updateControls();
}

void FocusProfileEditor::updateControls()
{
    const struct
    {
        Stepper *stepper;
        ProfileList::StepperRange range;
        double seconds;
    } steppers[] = {
        {m_focus, ProfileList::focusRange(), m_profile.timer.focus},
        {m_shortBreak, ProfileList::shortBreakRange(), m_profile.timer.shortBreak},
        {m_longBreak, ProfileList::longBreakRange(), m_profile.timer.longBreak},
    };
    for (const auto &s : steppers) {
        // Parts of a minute are cut off for display only: 1530 seconds show as 25 minutes, and
        // this function does not write the shorter value back to the profile.
        const int minutes = ProfileList::minutes(s.seconds);
        s.stepper->setValue(minutes, ProfileList::stepperLabel(s.range.title, minutes));
    }
    m_save->setEnabled(m_profile.isValid());
}

} // namespace ombrel
