/*
 * Paints a circle in a borrowed adaptive colour, looked up again at each paint.
 */
#include "kit/ColorDot.h"

#include "OmbrelTheme.h"

#include <QPainter>

namespace ombrel {

ColorDot::ColorDot(int size, qreal inset, QWidget *parent)
    : QWidget(parent)
    , m_inset(inset)
{
    setFixedSize(size, size);
}

void ColorDot::setColor(const AdaptiveColor *color)
{
    // Compares addresses, not colours: passing the same object again requests no repaint, and null
    // empties the dot.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorDot::paintEvent(QPaintEvent *)
{
    if (!m_color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color->resolve(this));
    if (m_inset == 0)
        painter.drawEllipse(rect());
    else
        painter.drawEllipse(QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset));
}

} // namespace ombrel
