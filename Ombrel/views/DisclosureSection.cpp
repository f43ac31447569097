/*
 * Joins a checkable header button to a content widget: the button's checked state records open or
 * closed, and setExpanded() brings the arrow and the content into line with it.
 */
#include "views/DisclosureSection.h"

#include "kit/ViewKit.h"

#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

DisclosureSection::DisclosureSection(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_toggle(new QToolButton(this))
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The title is text, not a mnemonic: "&" stays an ampersand.
    m_toggle->setObjectName(u"sectionToggle"_s);
    // replace() edits in place, hence the copy; "Q&A" becomes "Q&&A", which the button draws as
    // "Q&A".
    QString shown = title;
    m_toggle->setText(shown.replace(u'&', u"&&"_s));
    m_toggle->setCheckable(true);
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setFont(ViewKit::bodyFont());
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    content->setParent(this);
    layout->addWidget(content);
    content->hide();
    connect(m_toggle, &QToolButton::toggled, this, &DisclosureSection::setExpanded);
}

bool DisclosureSection::isExpanded() const
{
    return m_toggle->isChecked();
}

void DisclosureSection::setExpanded(bool expanded)
{
    // From closed, setExpanded(true) checks the button, and its toggled signal runs a nested call
    // that skips this branch. Both calls then set the same arrow and visibility.
    if (m_toggle->isChecked() != expanded)
        m_toggle->setChecked(expanded); // comes back here through toggled
    m_toggle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(expanded);
}

} // namespace ombrel
