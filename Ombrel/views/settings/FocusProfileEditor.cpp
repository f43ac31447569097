#include "views/settings/FocusProfileEditor.h"

#include "OmbrelTheme.h"
#include "views/ViewKit.h"
#include "views/settings/MinuteStepper.h"
#include "views/settings/ProfileListState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

MinuteStepper *
durationStepper(const ProfileList::StepperRange &range, double &duration, QWidget *parent)
{
    return new MinuteStepper(
        range.title,
        range.minimum,
        range.maximum,
        [&duration] { return ProfileList::minutes(duration); },
        [&duration](int minutes) { duration = ProfileList::seconds(minutes); },
        parent);
}

} // namespace

FocusProfileEditor::FocusProfileEditor(const FocusProfile &draft,
                                       std::function<void(const FocusProfile &)> save,
                                       std::function<void()> cancel,
                                       QWidget *parent)
    : QWidget(parent)
    , m_profile(draft)
    , m_name(new QLineEdit(this))
    , m_focus(durationStepper(ProfileList::focusRange(), m_profile.timer.focus, this))
    , m_shortBreak(
          durationStepper(ProfileList::shortBreakRange(), m_profile.timer.shortBreak, this))
    , m_longBreak(durationStepper(ProfileList::longBreakRange(), m_profile.timer.longBreak, this))
    , m_save(new QPushButton(u"Save profile"_s, this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
{
    setObjectName(u"profileEditor"_s);
    m_name->setObjectName(u"profileName"_s);
    m_name->setPlaceholderText(u"Profile name"_s);
    m_name->setAccessibleName(u"Profile name"_s);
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
        updateSaveButton();
    });
    for (MinuteStepper *stepper : {m_focus, m_shortBreak, m_longBreak}) {
        connect(
            stepper->upButton(), &QAbstractButton::clicked, this, [this] { updateSaveButton(); });
        connect(
            stepper->downButton(), &QAbstractButton::clicked, this, [this] { updateSaveButton(); });
    }
    connect(m_save, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (m_profile.isValid())
            save(m_profile);
    });
    connect(m_cancel, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    updateSaveButton();
}

void FocusProfileEditor::updateSaveButton()
{
    m_save->setEnabled(m_profile.isValid());
}

} // namespace ombrel
