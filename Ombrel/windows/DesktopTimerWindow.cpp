/*
 * Holds the face last given to setFace and paints it on a rounded card. setFace asks for a repaint
 * when the drawing would differ, and paintEvent then draws through the static paintCard, which
 * needs no window.
 */
#include "windows/DesktopTimerWindow.h"

#include "OmbrelTheme.h"
#include "SystemColorScheme.h"

#include <QPainter>
#include <QPainterPath>

namespace ombrel {

namespace {

// What a redraw would show differently; the heartbeat repaints only when one of these moved.
bool looksDifferent(const TimerWidgetFace &a, const TimerWidgetFace &b, QSizeF size)
{
    if (a.wide != b.wide || a.liveCountdown != b.liveCountdown ||
        a.state.has_value() != b.state.has_value())
        return true;
    if (a.state && a.state->appearance != b.state->appearance)
        return true;
    // The date and the state's other fields count only through the layout they produce at this
    // size.
    const TimerWidgetFace::Layout la = a.layout(size);
    const TimerWidgetFace::Layout lb = b.layout(size);
    return la.title != lb.title || la.pauseMark != lb.pauseMark || la.time != lb.time ||
           la.figure != lb.figure;
}

} // namespace

DesktopTimerWindow::DesktopTimerWindow(bool masked, platform::OwnWindowHints *hints)
    : DesktopCardWindow(masked, hints)
{
    setObjectName(QStringLiteral("desktopTimer"));
    setWindowTitle(QStringLiteral("Tarvel Focus timer"));
    // Closing the timer does not count towards quitting when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void DesktopTimerWindow::setFace(const TimerWidgetFace &face)
{
    // Compared before m_face is overwritten; the new face is stored even when nothing is
    // repainted.
    const bool repaint = looksDifferent(face, m_face, QSizeF(size()));
    m_face = face;
    if (repaint)
        update();
}

void DesktopTimerWindow::paintCard(QPainter &painter,
                                   const QRectF &bounds,
                                   const TimerWidgetFace &face,
                                   ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    painter.fillPath(card, OmbrelTheme::paper().resolve(scheme));
    // The face is clipped to the card, so it cannot paint into the rounded corners.
    painter.setClipPath(card);
    face.paint(painter, bounds, scheme);
    painter.restore();
}

void DesktopTimerWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), m_face, drawingScheme(this));
}

} // namespace ombrel
