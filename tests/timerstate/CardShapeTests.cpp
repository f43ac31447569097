#include "windows/DesktopCardWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ombrel {
namespace {

// How far a pixel's middle lies outside the card's rounded outline, in device pixels (negative
// inside).
qreal outside(QPoint pixel, QSize size, qreal radius)
{
    const qreal x = pixel.x() + 0.5;
    const qreal y = pixel.y() + 0.5;
    const qreal cx = std::clamp(x, radius, size.width() - radius);
    const qreal cy = std::clamp(y, radius, size.height() - radius);
    if (cx == x || cy == y) // beside the corners: the straight edges
        return std::max({-x, x - size.width(), -y, y - size.height()});
    return std::hypot(x - cx, y - cy) - radius;
}

TEST(CardShape, FollowsTheOutlineToTheDevicePixelAtEveryScale)
{
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QSize pixels(qRound(170 * ratio), qRound(170 * ratio));
        const qreal radius = DesktopCardWindow::kCornerRadius * ratio;
        const QRegion shape = DesktopCardWindow::shapeInDevicePixels(pixels, radius);
        EXPECT_EQ(shape.boundingRect(), QRect(QPoint(0, 0), pixels));
        int wrong = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const qreal d = outside({x, y}, pixels, radius);
                // Only a pixel the outline crosses may go either way; a mask made in logical
                // pixels and scaled misses by whole stairs.
                if (std::abs(d) > 0.75 && shape.contains(QPoint(x, y)) != (d < 0))
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CardShape, SmallOrEmptySizes)
{
    EXPECT_TRUE(DesktopCardWindow::shapeInDevicePixels(QSize(0, 10), 4).isEmpty());
    // A radius larger than half the card makes a round end, never a gap.
    const QRegion pill = DesktopCardWindow::shapeInDevicePixels(QSize(40, 10), 23);
    EXPECT_EQ(pill.boundingRect(), QRect(0, 0, 40, 10));
    EXPECT_TRUE(pill.contains(QPoint(20, 0)));
    EXPECT_FALSE(pill.contains(QPoint(0, 0)));
    // No radius: the whole rectangle.
    EXPECT_EQ(DesktopCardWindow::shapeInDevicePixels(QSize(8, 6), 0), QRegion(0, 0, 8, 6));
}

} // namespace
} // namespace ombrel
