/*
 * Posts announcements through a one-pixel child widget whose accessible name carries the text.
 */
#include "AnnouncerAccessible.h"

#include <QAccessible>
#include <QWidget>

namespace ombrel::platform {

AnnouncerAccessible::AnnouncerAccessible(QWidget *host)
    : m_notice(new QWidget(host))
{
    m_notice->setObjectName(QStringLiteral("announcement"));
    m_notice->setFixedSize(1, 1);
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notice->lower();
}

AnnouncerAccessible::~AnnouncerAccessible()
{
    // If the host went first it deleted this child; the QPointer is then null and the delete does
    // nothing.
    delete m_notice.data();
}

void AnnouncerAccessible::announce(const QString &text)
{
    if (!m_notice)
        return;
    m_notice->setAccessibleName(text);
    // The name is already set, so it stays current even when no event is posted.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent nameChanged(m_notice.data(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent alert(m_notice.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace ombrel::platform
