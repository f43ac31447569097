/*
 * Draws one word for the current breath phase and exchanges it for the next with a single running
 * animation. setPhase keeps the outgoing word and starts the animation, whose every step requests
 * a repaint; paintEvent turns the progress into a word, opacity and offset through frame(). The
 * phase is the only source of the current word, so the drawn text, accessible name and
 * announcement agree.
 */
#include "BreathWords.h"

#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "platform/Announcer.h"
#include "scenes/Tween.h"

#include <QPainter>

#include <algorithm>

namespace ombrel {

BreathWords::BreathWords(platform::Announcer *announcer, QWidget *parent)
    : QWidget(parent)
    , m_announcer(announcer)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_change.setStartValue(0.0);
    m_change.setEndValue(1.0);
    m_change.setDuration(900);
    m_change.setEasingCurve(Tween::easeInOut());
    connect(&m_change, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(word());
}

QString BreathWords::text(BreathGuide::Phase phase)
{
    switch (phase) {
    case BreathGuide::Phase::settle:
        return localized(QStringLiteral("Ponte a gusto"), QStringLiteral("Get comfortable"));
    case BreathGuide::Phase::inhale:
        return localized(QStringLiteral("Inhala"), QStringLiteral("Breathe in"));
    case BreathGuide::Phase::exhale:
    case BreathGuide::Phase::done:
        break;
    }
    return localized(QStringLiteral("Exhala"), QStringLiteral("Breathe out"));
}

void BreathWords::setPhase(BreathGuide::Phase phase)
{
    if (phase == m_phase)
        return;
    // The old word has to be read before m_phase changes, since word() is computed from it.
    const QString before = word();
    m_phase = phase;
    if (word() != before) {
        setAccessibleName(word());
        // A change during an exchange drops it and starts again from 0 with the word just
        // replaced. When hidden, stopping alone makes exchange() return 1, which draws the new
        // word at rest.
        m_change.stop();
        // Off screen the word is simply replaced: there is nothing to exchange it with.
        if (isVisible()) {
            m_previous = before;
            m_change.start();
        }
    }
    update();
    // A hidden widget stays silent here; showEvent announces whatever word is current by then.
    if (isVisible())
        announce();
}

void BreathWords::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

double BreathWords::exchange() const
{
    return m_change.state() == QAbstractAnimation::Running ? m_change.currentValue().toDouble()
                                                           : 1.0;
}

BreathWords::Frame BreathWords::frame(double t, bool reduceMotion)
{
    const double shift = reduceMotion ? 0.0 : 6.0;
    t = std::clamp(t, 0.0, 1.0);
    // At 0.25 the old word has opacity 0.5 and sits 3 pixels low; at 0.75 the new one has the same
    // values on its way up. The switch falls at 0.5, where the opacity is 0, so it is not seen.
    if (t < 0.5) {
        const double out = t * 2;
        return {true, 1 - out, shift * out};
    }
    const double in = t * 2 - 1;
    return {false, in, shift * (1 - in)};
}

QSize BreathWords::sizeHint() const
{
    // As wide as the widest word, so that the place of a centred word never moves with it.
    const QFontMetrics metrics(font());
    int width = 0;
    for (BreathGuide::Phase phase :
         {BreathGuide::Phase::settle, BreathGuide::Phase::inhale, BreathGuide::Phase::exhale})
        width = std::max(width, metrics.horizontalAdvance(text(phase)));
    // The 12 extra pixels leave 6 above and below the centred line, as much as the largest offset
    // in frame(), so a sinking word is not cut off.
    return QSize(width + 2, metrics.height() + 12);
}

void BreathWords::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(OmbrelTheme::ink().resolve(this));
    // Only the horizontal part of the caller's alignment counts; the line is centred vertically in
    // every case.
    const Qt::Alignment flags = (m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    const double t = exchange();
    Frame shown = frame(t, m_reduceMotion);
    // With no old word to show, the current one is drawn at rest instead of a blank first half.
    if (shown.previous && m_previous.isEmpty())
        shown = frame(1, m_reduceMotion);
    painter.setOpacity(shown.opacity);
    painter.drawText(QRectF(rect()).translated(0, shown.offset),
                     int(flags),
                     shown.previous ? m_previous : word());
}

void BreathWords::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    announce();
}

void BreathWords::announce()
{
    if (m_announcer)
        m_announcer->announce(word());
}

} // namespace ombrel
