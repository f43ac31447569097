/*
 * Shows a number of minutes owned by someone else and moves it by one at a click. A click reads
 * the current value, writes the neighbouring one and calls refresh, which reads once more and
 * updates the label and buttons. If the owner changes the value by another way, it has to call
 * refresh itself.
 */
#include "views/settings/MinuteStepper.h"

#include "views/ViewKit.h"
#include "views/settings/ProfileListState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ombrel {

MinuteStepper::MinuteStepper(const QString &title,
                             int minimum,
                             int maximum,
                             std::function<int()> read,
                             std::function<void(int)> write,
                             QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_label(ViewKit::plainLabel(ViewKit::bodyFont(), this))
    , m_down(new QToolButton(this))
    , m_up(new QToolButton(this))
{
    m_down->setText(u"−"_s);
    m_up->setText(u"+"_s);
    m_down->setObjectName(u"stepDown"_s);
    m_up->setObjectName(u"stepUp"_s);
    m_down->setAccessibleName(u"Decrease "_s + title);
    m_up->setAccessibleName(u"Increase "_s + title);
    // Holding a button down repeats its click, and each repeat is a full read, write and refresh.
    m_down->setAutoRepeat(true);
    m_up->setAutoRepeat(true);
    for (QToolButton *button : {m_down, m_up}) {
        button->setFixedSize(26, 22);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_down);
    layout->addWidget(m_up);
    connect(m_up, &QToolButton::clicked, this, &MinuteStepper::stepUp);
    connect(m_down, &QToolButton::clicked, this, &MinuteStepper::stepDown);
    // The read callback is already called here, so it must be usable before the constructor
    // returns.
    refresh();
}

void MinuteStepper::refresh()
{
    const int value = m_read();
    ViewKit::setTextIfChanged(m_label, ProfileList::stepperLabel(m_title, value));
    setAccessibleName(m_label->text());
    // The button that would leave the range is disabled at its end.
    m_down->setEnabled(value > m_minimum);
    m_up->setEnabled(value < m_maximum);
}

void MinuteStepper::stepUp()
{
    m_write(std::clamp(m_read() + 1, m_minimum, m_maximum));
    refresh();
}

void MinuteStepper::stepDown()
{
    // The clamp also brings in a value that starts outside the range: with 1 to 60 and a stored
    // 75, one step down gives 60, not 74. The minimum must not exceed the maximum.
    m_write(std::clamp(m_read() - 1, m_minimum, m_maximum));
    refresh();
}

} // namespace ombrel
