/*
 * Lays out a label and two buttons and turns clicks into proposed values. The click handlers and
 * the enabled state both ask the same StepRange, so they agree on where the range ends. The held
 * value changes only in setValue, which the owner calls after storing a step.
 */
#include "views/settings/Stepper.h"

#include "kit/ViewKit.h"
#include "views/OmbrelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ombrel {

using namespace Qt::StringLiterals;

Stepper::Stepper(SettingsState::StepRange range, QWidget *parent)
    : QWidget(parent)
    , m_range(range)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_label = ViewKit::plainLabel(ViewKit::bodyFont(), this);
    m_label->setObjectName(u"stepperLabel"_s);
    row->addWidget(m_label, 1);
    m_down = new QPushButton(this);
    m_down->setObjectName(u"stepDown"_s);
    m_down->setText(u"−"_s);
    m_down->setFocusPolicy(Qt::StrongFocus);
    m_up = new QPushButton(this);
    m_up->setObjectName(u"stepUp"_s);
    m_up->setText(u"+"_s);
    m_up->setFocusPolicy(Qt::StrongFocus);
    // Drawn as one control of two halves.
    m_down->setProperty(OmbrelStyle::kSegmentProperty, u"first"_s);
    m_up->setProperty(OmbrelStyle::kSegmentProperty, u"last"_s);
    for (QPushButton *button : {m_down, m_up}) {
        button->setFixedSize(32, 24);
        row->addWidget(button);
    }
    connect(m_down, &QPushButton::clicked, this, [this] {
        if (const auto next = m_range.down(m_value))
            Q_EMIT stepped(*next);
    });
    connect(m_up, &QPushButton::clicked, this, [this] {
        if (const auto next = m_range.up(m_value))
            Q_EMIT stepped(*next);
    });
    // Until the first setValue the buttons reflect a value of 0 and an empty label.
    updateButtons();
}

void Stepper::setValue(std::int64_t value, const QString &label)
{
    // The label call must stay on the left of ||: on the right it would be skipped whenever the
    // value differs, leaving the old text on show.
    const bool changed = ViewKit::setTextIfChanged(m_label, label) || m_value != value;
    m_value = value;
    if (changed)
        updateButtons();
}

void Stepper::updateButtons()
{
    m_down->setEnabled(m_range.down(m_value).has_value());
    m_up->setEnabled(m_range.up(m_value).has_value());
    // The buttons' names contain the whole label, as in "Decrease Idle after 5 minutes", so a
    // change of text alone also has to come through here.
    const QString name = m_label->text();
    m_down->setAccessibleName(u"Decrease "_s + name);
    m_up->setAccessibleName(u"Increase "_s + name);
}

} // namespace ombrel
