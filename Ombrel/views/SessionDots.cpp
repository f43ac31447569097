/*
 * Paints a fixed-size row of round dots: setFilled stores how many are done and requests a
 * repaint, and paintEvent picks each dot's colour by comparing its index with that count.
 */
#include "views/SessionDots.h"

#include "OmbrelTheme.h"
#include "views/TimerCardState.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace ombrel {

SessionDots::SessionDots(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sessionDots"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SessionDots::setFilled(int filled)
{
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

QSize SessionDots::sizeHint() const
{
    // Dots are 7 wide with gaps of 9 between them, so four take 4 * 7 + 3 * 9 = 55.
    return {TimerCard::kSetSize * 7 + (TimerCard::kSetSize - 1) * 9, 7};
}

void SessionDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double top = (height() - 7) / 2.0;
    for (int i = 0; i < TimerCard::kSetSize; ++i) {
        painter.setBrush(i < m_filled ? OmbrelTheme::accent().resolve(this)
                                      : OmbrelTheme::line().resolve(this));
        // The step of 16 is one dot plus one gap, so it must change together with sizeHint.
        painter.drawEllipse(QRectF(i * 16.0, top, 7, 7));
    }
}

} // namespace ombrel
