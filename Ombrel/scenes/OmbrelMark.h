#pragma once

#include "AppearanceScheme.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

namespace ombrel {

// The brand's ray mark: n + 1 straight rays fanned over the upper half circle like a rising sun,
// from the right (angle 0) to the left (angle pi), for a drawing of width w and height h with y
// growing downwards.
[[nodiscard]] std::vector<QLineF> rayMarkSegments(qreal w, qreal h, int rays);

// The mark filling `frame`: 24 intervals, stroke 0.023 w, butt caps, miter joins.
void paintOmbrelMark(QPainter &painter, const QRectF &frame, const QColor &color);

// The 22 x 16 tray image (12 intervals, stroke 1.25) in `color`, at the given pixel ratio. An
// image of another size than 22 x 16 logical pixels is never made.
[[nodiscard]] QImage trayMarkImage(const QColor &color, qreal devicePixelRatio);

// The tray icon for a panel of the given scheme: dark strokes on a light panel, light ones on a
// dark panel, since tray hosts do not tint icons. Built once per scheme, at 1x and 2x.
[[nodiscard]] const QIcon &trayMarkIcon(ColorScheme panel);

// The mark as a widget, drawn in the palette's text colour; it takes no input.
class OmbrelMarkView : public QWidget
{
    Q_OBJECT
public:
    explicit OmbrelMarkView(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ombrel
