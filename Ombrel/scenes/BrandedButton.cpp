/*
 * Paints a push button by hand from theme colours and reports the size its label needs. The size
 * hint and the painting use the same padding constants and the widget's own font, so they must
 * change together or the label stops fitting its box.
 */
#include "scenes/BrandedButton.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ombrel {

namespace {

constexpr qreal kPaddingX = 21;
constexpr qreal kPaddingY = 10;
constexpr qreal kRadius = 5;

} // namespace

BrandedButton::BrandedButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFont(labelFont());
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

qreal BrandedButton::backgroundOpacity(bool enabled, bool pressed)
{
    if (!enabled)
        return 0.45;
    return pressed ? 0.76 : 1.0;
}

QFont BrandedButton::labelFont()
{
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QSize BrandedButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Both padded sides are added before rounding up: a label 60.2 wide gives 60.2 + 42 = 102.2,
    // so 103, and its last fraction of a pixel is not cut.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * kPaddingX)),
            int(std::ceil(metrics.height() + 2 * kPaddingY))};
}

void BrandedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = OmbrelTheme::ink().resolve(this);
    // The reduced opacity goes into the fill colour alone; the label and the focus ring drawn
    // later keep their own strength.
    fill.setAlphaF(float(backgroundOpacity(isEnabled(), isDown())));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(shape, fill);
    painter.setFont(font());
    painter.setPen(OmbrelTheme::onAccent().resolve(this));
    painter.drawText(QRectF(rect()).adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY),
                     Qt::AlignCenter | Qt::TextSingleLine,
                     text());
    if (ViewKit::showsFocus(this))
        ViewKit::paintFocusRing(painter, QRectF(rect()), kRadius, this);
}

} // namespace ombrel
