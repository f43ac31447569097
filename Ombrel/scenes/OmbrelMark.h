#pragma once

#include "AppearanceScheme.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLineF>
#include <QPointF>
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

// The intervals of the tray mark drawn `deviceWidth` device pixels wide: the full 12 from the
// drawing's own 22 pixels up, fewer below, where the rays would merge.
[[nodiscard]] int trayMarkRays(qreal deviceWidth);

// Where the tray mark goes in `size` logical pixels at `devicePixelRatio`: the 22 x 16 frame as
// large as fits, centred, then moved by under a device pixel so that the point the rays fan from
// (`centre`) puts the upright and the level rays on whole device pixels; the stroke (1.25 at 22
// wide, never under one device pixel) and the number of intervals. All in logical pixels.
struct TrayMarkLayout
{
    QRectF frame;
    QPointF centre;
    qreal stroke = 0;
    int intervals = 0;
};
[[nodiscard]] TrayMarkLayout trayMarkLayout(const QSizeF &size, qreal devicePixelRatio);

// The 22 x 16 tray drawing in `color`, as large as fits in `size` logical pixels and centred,
// drawn for `devicePixelRatio` as `trayMarkLayout` places it.
void paintTrayMark(QPainter &painter,
                   const QSizeF &size,
                   qreal devicePixelRatio,
                   const QColor &color);

// The 22 x 16 tray image (stroke 1.25) in `color`, at the given pixel ratio.
[[nodiscard]] QImage trayMarkImage(const QColor &color, qreal devicePixelRatio);

// The tray icon for a panel of the given scheme: dark strokes on a light panel, light ones on a
// dark panel, since tray hosts do not tint icons. Drawn for each size and ratio a tray asks for.
[[nodiscard]] const QIcon &trayMarkIcon(ColorScheme panel);

// The program's icon drawn `pixels` device pixels square: the green tile with the mark in paper
// colour. The mark's rays and stroke are chosen for that size (24 intervals where they stay four
// pixels apart at their outer ends, fewer and never under a pixel's stroke below), and its
// centre sits on whole pixels, so small icons are drawn for their size, not scaled down.
struct ProgramIconLayout
{
    QRectF tile;
    QRectF markFrame;
    QPointF centre; // where the rays fan from
    qreal stroke = 0;
    int intervals = 0;
};
[[nodiscard]] ProgramIconLayout programIconLayout(qreal pixels);
void paintProgramIcon(QPainter &painter, qreal pixels);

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
