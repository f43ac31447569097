#include "OmbrelTheme.h"
#include "scenes/OmbrelMark.h"
#include "views/Symbols.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ombrel {
namespace {

constexpr qreal kRatios[] = {1.0, 1.25, 1.5, 2.0, 3.0};

// Across one horizontal cut of a stroke: its most opaque pixel, and how many pixels are neither
// clear nor solid. A stroke drawn at the device's pixels has a solid core and one soft pixel on
// each side; one scaled from another ratio smears into more.
struct Cut
{
    int peak = 0;
    int soft = 0;
};

Cut cutAcross(const QImage &image, int y, int fromX, int toX)
{
    Cut cut;
    for (int x = fromX; x <= toX; ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        cut.peak = std::max(cut.peak, alpha);
        if (alpha > 25 && alpha < 230)
            ++cut.soft;
    }
    return cut;
}

TEST(Symbols, AreDrawnForEachRatioAsSharpAsAtOne)
{
    // Both symbols have an upright stroke left of the middle, around x = 0.25 and 0.41 of the
    // size; the cut crosses it halfway down.
    const struct
    {
        Symbol symbol;
        qreal from, to, y;
    } strokes[] = {
        {Symbol::pauseCircle, 0.33, 0.5, 0.5},
        {Symbol::chart, 0.15, 0.37, 0.65},
    };
    for (const auto &stroke : strokes) {
        const QIcon icon = symbolIcon(stroke.symbol, Qt::black, 16);
        for (const qreal ratio : kRatios) {
            SCOPED_TRACE(testing::Message() << "symbol " << int(stroke.symbol) << " at " << ratio);
            const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
            const int device = qRound(16 * ratio);
            ASSERT_EQ(pixmap.size(), QSize(device, device));
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
            const Cut cut = cutAcross(pixmap.toImage(),
                                      int(device * stroke.y),
                                      int(device * stroke.from),
                                      int(device * stroke.to));
            EXPECT_GE(cut.peak, 250) << "the stroke has no solid core";
            EXPECT_LE(cut.soft, 2) << "the stroke's edges are smeared: peak " << cut.peak;
        }
    }
}

TEST(Symbols, DisabledIconsAreFainter)
{
    const QIcon icon = symbolIcon(Symbol::pauseCircle, Qt::black, 16);
    const QImage normal = icon.pixmap(QSize(16, 16), 1.0).toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    const Cut a = cutAcross(normal, 8, 5, 8);
    const Cut b = cutAcross(disabled, 8, 5, 8);
    EXPECT_GE(a.peak, 250);
    EXPECT_GT(b.peak, 40);
    EXPECT_LT(b.peak, 160);
}

// The rays an arc near their outer ends meets, one by one: a ray counts once it is
// clearly drawn and the next only after the arc has crossed clear pixels between them.
int raysAlongArc(
    const QImage &image, QPointF centre, qreal radius, int (*ink)(QRgb) = [](QRgb pixel) {
        return qAlpha(pixel);
    })
{
    int rays = 0;
    bool on = false;
    for (qreal degrees = -10; degrees <= 190; degrees += 0.25) {
        const qreal a = degrees * std::numbers::pi / 180;
        const QPoint p(int(std::floor(centre.x() + radius * std::cos(a))),
                       int(std::floor(centre.y() - radius * std::sin(a))));
        if (!image.rect().contains(p))
            continue;
        const int alpha = ink(image.pixel(p));
        if (!on && alpha > 110) {
            on = true;
            ++rays;
        } else if (on && alpha < 40) {
            on = false;
        }
    }
    return rays;
}

TEST(TrayMark, EveryRayCanBeToldApartAtEveryTraySize)
{
    const QIcon &icon = trayMarkIcon(ColorScheme::light);
    // The square slots trays give, in device pixels at 1x.
    for (const int slot : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(testing::Message() << slot << " px slot");
        const QImage image = icon.pixmap(QSize(slot, slot), 1.0).toImage();
        ASSERT_EQ(image.size(), QSize(slot, slot));
        const TrayMarkLayout layout = trayMarkLayout(QSizeF(slot, slot), 1.0);
        const int rays = raysAlongArc(image, layout.centre, 0.45 * layout.frame.width());
        EXPECT_GE(rays, 7) << "too few rays to read as the mark";
        if (slot >= 22) {
            EXPECT_EQ(rays, 13) << "the full mark fits";
        }
    }
    // The 22 x 16 image at every ratio: the full mark, drawn at the device's pixels.
    for (const qreal ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "22 x 16 at " << ratio);
        const QPixmap pixmap = icon.pixmap(QSize(22, 16), ratio);
        ASSERT_EQ(pixmap.size(), QSize(qRound(22 * ratio), qRound(16 * ratio)));
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
        const QImage image = pixmap.toImage();
        const TrayMarkLayout layout = trayMarkLayout(QSizeF(image.size()) / ratio, ratio);
        const QPointF centre = layout.centre * ratio;
        const qreal reach = 0.45 * layout.frame.width() * ratio;
        EXPECT_EQ(raysAlongArc(image, centre, reach), 13);
        // Drawn at this ratio: the same pixels as the drawing made for it.
        EXPECT_EQ(image,
                  trayMarkImage(OmbrelTheme::ink().resolve(ColorScheme::light), ratio)
                      .convertToFormat(image.format()));
        // The upright ray, cut halfway along, has a solid core and clean edges.
        const int y = int(centre.y() - 0.3 * layout.frame.width() * ratio);
        // Every pixel the stroke touches, if it were drawn where the layout puts it.
        const qreal half = layout.stroke * ratio / 2;
        const Cut cut = cutAcross(
            image, y, int(std::floor(centre.x() - half)), int(std::ceil(centre.x() + half)) - 1);
        EXPECT_GE(cut.peak, 250);
        EXPECT_LE(cut.soft, 2);
    }
}

TEST(ProgramIcon, EachSizeIsDrawnWithRaysThatStayApart)
{
    // Paper-coloured rays on the green tile: ink is how much lighter than the tile a pixel is.
    const auto paper = [](QRgb pixel) {
        return std::clamp((QColor(pixel).lightness() - 70) * 255 / 170, 0, 255);
    };
    int previous = 0;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(testing::Message() << size << " px");
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintProgramIcon(painter, size);
        painter.end();
        const ProgramIconLayout layout = programIconLayout(size);
        const int rays = raysAlongArc(image, layout.centre, 0.38 * layout.markFrame.width(), paper);
        EXPECT_EQ(rays, layout.intervals + 1) << "rays merge";
        EXPECT_GE(rays, 5);
        EXPECT_GE(rays, previous) << "a larger icon has no fewer rays";
        previous = rays;
        // The upright ray is solid paper halfway along.
        const QColor upright = image.pixelColor(QPoint(
            int(layout.centre.x()), int(layout.centre.y() - 0.3 * layout.markFrame.width())));
        EXPECT_GT(upright.lightness(), 200);
    }
    EXPECT_EQ(previous, 25) << "the full mark at the largest size";
}

} // namespace
} // namespace ombrel
