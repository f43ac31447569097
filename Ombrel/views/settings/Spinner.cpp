/*
 * Draws a ring of twelve fading ticks and moves the brightest on by one every 80 ms, a full turn
 * in 960 ms. The timer runs only between the show and hide events, so a hidden spinner asks for no
 * repaints.
 */
#include "views/settings/Spinner.h"

#include "OmbrelTheme.h"

#include <QPainter>
#include <QTimer>

namespace ombrel {

namespace {
constexpr int kTicks = 12;
}

Spinner::Spinner(int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_timer(new QTimer(this))
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Loading"));
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kTicks;
        update();
    });
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = OmbrelTheme::muted().resolve(this);
    const qreal radius = m_size / 2.0;
    const qreal inner = radius * 0.45;
    const qreal width = std::max(1.5, m_size / 10.0);
    painter.translate(radius, radius);
    for (int i = 0; i < kTicks; ++i) {
        // The tick of the current step is the brightest; those behind it fade out.
        const int age = (m_step - i + kTicks) % kTicks;
        QColor color = base;
        // At step 2, tick 11 has age (2 - 11 + 12) % 12 = 3 and alpha of about 0.80. Age 0 gives
        // 1.0 and age 11 gives 0.25, so the oldest tick stays visible.
        color.setAlphaF(1.0 - 0.75 * age / (kTicks - 1));
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        // The outer end stops half a pen width short, so the round cap stays inside the widget.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -(radius - width / 2)));
        painter.rotate(360.0 / kTicks);
    }
}

} // namespace ombrel
