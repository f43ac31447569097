/*
 * Draws one line of text in the largest tried font size that fits the current width, worked out
 * anew at each paint so that a resize needs no stored state.
 */
#include "views/FitLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ombrel {

FitLabel::FitLabel(const QString &text, const QFont &font, qreal leastScale, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_leastScale(leastScale)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// For a 20 pixel font and a least scale of 0.75 the loop tries 20, 19.5 and so on down to 15; the
// 0.01 keeps rounding error from skipping that last step.
QFont FitLabel::fittedFont() const
{
    const qreal full = m_font.pixelSize() > 0 ? m_font.pixelSize() : m_font.pointSizeF();
    QFont font = m_font;
    // Half-pixel steps are fine enough for a title and need no search.
    for (qreal size = full; size >= full * m_leastScale - 0.01; size -= 0.5) {
        font.setPixelSize(qMax(1, qRound(size)));
        if (QFontMetricsF(font).horizontalAdvance(m_text) <= width())
            return font;
    }
    font.setPixelSize(qMax(1, qRound(full * m_leastScale)));
    return font;
}

QSize FitLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return {qCeil(metrics.horizontalAdvance(m_text)), qCeil(metrics.height())};
}

QSize FitLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text, which is when the font shrinks.
    return {0, qCeil(QFontMetricsF(m_font).height())};
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace ombrel
