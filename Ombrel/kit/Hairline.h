#pragma once

#include <QFrame>

class QPainter;

namespace ombrel {

// Hairlines (dividers, row separators, chart grid lines) are whole device pixels thick, the same
// everywhere on a screen: 1 at 1x, 1.25x and 1.5x, 2 at 2x, 3 at 3x.
[[nodiscard]] int hairlinePixels(qreal devicePixelRatio);

// The band, in `painter`'s logical coordinates, that a hairline starting at `at` (a y for a
// level line, an x for an upright one) covers: it starts on the device pixel edge nearest to
// `at` (halves rounded up) and spans `hairlinePixels` device pixels.
struct HairlineBand
{
    qreal start = 0;
    qreal thickness = 1;

    [[nodiscard]] qreal middle() const { return start + thickness / 2; }
};
[[nodiscard]] HairlineBand
hairlineBand(const QPainter &painter, Qt::Orientation orientation, qreal at);

// Fills a level (or upright) hairline starting at `at`, from `from` to `to` along it.
void paintHairline(QPainter &painter,
                   Qt::Orientation orientation,
                   qreal at,
                   qreal from,
                   qreal to,
                   const QColor &color);

// A divider one logical pixel thick, drawn as a hairline in its palette's window colour over
// what its parent paints. Its background is never filled (a fill set before it is shown is
// switched off): one logical pixel covers one or two device pixels at 1.5x, depending on where
// it falls.
class Hairline : public QFrame
{
    Q_OBJECT
public:
    explicit Hairline(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
};

} // namespace ombrel
