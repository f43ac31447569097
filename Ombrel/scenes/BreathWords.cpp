#include "BreathWords.h"

#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "platform/Announcer.h"
#include "scenes/Tween.h"

#include <QPainter>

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
    const QString before = word();
    m_phase = phase;
    if (word() != before) {
        setAccessibleName(word());
        m_change.stop();
        // Off screen the word is simply replaced: there is nothing to exchange it with.
        if (isVisible()) {
            m_previous = before;
            m_change.start();
        }
        updateGeometry();
    }
    update();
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

QSize BreathWords::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(word()) + 2, metrics.height() + 12);
}

void BreathWords::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(OmbrelTheme::ink().resolve(this));
    const Qt::Alignment flags = (m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    const double t = exchange();
    const double shift = m_reduceMotion ? 0.0 : 6.0;
    if (t < 1 && !m_previous.isEmpty()) {
        painter.setOpacity(1 - t);
        painter.drawText(QRectF(rect()).translated(0, shift * t), int(flags), m_previous);
    }
    painter.setOpacity(t);
    painter.drawText(QRectF(rect()).translated(0, shift * (1 - t)), int(flags), word());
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
