/*
 * Draws a selectable sidebar row by hand and turns focus and arrow keys into signals. The
 * destination given at construction fixes title and symbol, while setSelected changes the state
 * from which paintEvent takes fill, colour and font weight. The row neither selects itself nor
 * moves the focus; that is left to whoever receives its signals.
 */
#include "views/SidebarRow.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "views/DashboardState.h"
#include "views/Symbols.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

namespace ombrel {

namespace {

Symbol destinationSymbol(Destination destination)
{
    switch (destination) {
    case Destination::today:
        return Symbol::sun;
    case Destination::reports:
        return Symbol::chart;
    case Destination::settings:
        return Symbol::gear;
    }
    // Reached only by a value outside the cases above. Leaving out a default label lets the
    // compiler warn when a new enumerator has no case.
    return Symbol::sun;
}

} // namespace

SidebarRow::SidebarRow(Destination destination, QWidget *parent)
    : QAbstractButton(parent)
    , m_destination(destination)
{
    setObjectName(QStringLiteral("sidebarRow") + destinationTitle(destination));
    setText(destinationTitle(destination));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(destinationTitle(destination));
}

void SidebarRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The selected row is announced as such; the others carry nothing extra.
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    // The event's state marks which flag changed, not its new value, so it is set to true on
    // deselection as well.
    QAccessible::State state;
    state.selected = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
    update();
}

QSize SidebarRow::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    // Width is two margins of 12, the icon's 16, a gap of 8 and the title; height is two margins
    // of 10 around the taller of icon and text. paintEvent uses the same numbers.
    return {24 + 16 + 8 + metrics.horizontalAdvance(text()), 20 + std::max(16, metrics.height())};
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor fill = OmbrelTheme::line().resolve(this);
        fill.setAlphaF(0.56);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QColor color =
        m_selected ? OmbrelTheme::ink().resolve(this) : OmbrelTheme::muted().resolve(this);
    const QRect content = rect().adjusted(12, 10, -12, -10);
    const QIcon icon = symbolIcon(destinationSymbol(m_destination), color, 16);
    // QRect::center rounds down: content 16 high from y 10 has its centre at 17, and 17 - 7 puts
    // the icon back at 10.
    icon.paint(&painter, QRect(content.left(), content.center().y() - 7, 16, 16));
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(m_selected ? QFont::Medium : QFont::Normal);
    painter.setFont(font);
    painter.setPen(color);
    const QRect textRect = content.adjusted(16 + 8, 0, 0, 0);
    painter.drawText(textRect,
                     Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width()));
    if (ViewKit::showsFocus(this))
        ViewKit::paintFocusRing(painter, QRectF(rect()), 6, this);
}

void SidebarRow::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    Q_EMIT focusEntered();
}

void SidebarRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Returns without calling the base class, whose own arrow key handling could move the
        // focus as well.
        Q_EMIT moveRequested(event->key() == Qt::Key_Up);
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Accepting the event stops it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace ombrel
