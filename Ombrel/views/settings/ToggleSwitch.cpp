/*
 * Draws a checkable button as a line of text and a sliding knob. QAbstractButton keeps the checked
 * state and handles clicks and keys, while the code here supplies the size, the hit area and the
 * painting. The size hints and trackRect share a 2 pixel margin around the track, which the focus
 * ring fills.
 */
#include "views/settings/ToggleSwitch.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"

#include <QPainter>
#include <QPainterPath>

namespace ombrel {

namespace {

constexpr int kGap = 12;

} // namespace

ToggleSwitch::ToggleSwitch(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(ViewKit::bodyFont());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Without text there is no gap either, so the width is 34 + 4 = 38; the height is at least 20 + 4
// = 24.
QSize ToggleSwitch::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + kGap;
    return {textWidth + kTrackWidth + 4, std::max(kTrackHeight + 4, metrics.height() + 4)};
}

// Only the track is guaranteed room; paintEvent shortens the text with an ellipsis.
QSize ToggleSwitch::minimumSizeHint() const
{
    return {kTrackWidth + 4, sizeHint().height()};
}

QRectF ToggleSwitch::trackRect() const
{
    // In a 200 by 24 widget the track starts at x 164, y 2 and ends at x 198.
    const qreal top = (height() - kTrackHeight) / 2.0;
    return {width() - kTrackWidth - 2.0, top, qreal(kTrackWidth), qreal(kTrackHeight)};
}

bool ToggleSwitch::hitButton(const QPoint &pos) const
{
    // The text and the gap toggle the switch too, not just the track.
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QColor ink = (enabled ? OmbrelTheme::ink() : OmbrelTheme::muted()).resolve(this);
    const QRectF track = trackRect();

    if (!text().isEmpty()) {
        painter.setPen(ink);
        painter.setFont(font());
        const QRect textRect(0, 0, qRound(track.left()) - kGap, height());
        painter.drawText(textRect,
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
    }

    QColor fill =
        isChecked() ? OmbrelTheme::accent().resolve(this) : OmbrelTheme::muted().resolve(this);
    if (!enabled)
        fill.setAlphaF(0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob is 20 - 4 = 16 across. With the track from 164 to 198 it sits at x 166 when off and
    // 198 - 2 - 16 = 180 when on.
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    QColor knobColor = OmbrelTheme::onAccent().resolve(this);
    if (!enabled)
        knobColor.setAlphaF(0.8);
    painter.setBrush(knobColor);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));

    if (ViewKit::showsFocus(this)) {
        const QRectF ring = track.adjusted(-2, -2, 2, 2);
        ViewKit::paintFocusRing(painter, ring, ring.height() / 2, this);
    }
}

} // namespace ombrel
