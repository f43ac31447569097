/*
 * Feeds hand-built lists of 32-bit values to the icon reader, laid out as width, height and then
 * the pixels, with images one after another. The tests cover where reading stops on malformed
 * data, how a value maps to a pixel's colour and position, and which image the finished icon picks
 * for a size. Whole images before a fault are kept; the faulty one and what follows it are
 * dropped.
 */
#include "platform/linux/NetWmIcon.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ombrel::platform {
namespace {

using Values = std::vector<std::uint32_t>;

// One image of the value: its header, then pixels counting up from `first`.
Values image(std::uint32_t width, std::uint32_t height, std::uint32_t first)
{
    // The list holds width * height + 2 values: image(2, 3, first) gives 8, with pixels from first
    // to first + 5.
    Values values{width, height};
    for (std::uint32_t i = 0; i < width * height; ++i)
        values.push_back(first + i);
    return values;
}

// Lets the cases below spell a value as images joined end to end.
Values operator+(Values a, const Values &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(NetWmIcon, TakesTheWholeImagesUpToTheFirstFault)
{
    // Opaque pixels whose channels are all told apart: alpha ff, red 11, green 22, blue 3x.
    const Values small = image(2, 3, 0xff112230);
    const Values large = image(4, 4, 0xff112240);
    struct Size
    {
        int width;
        int height;
    };
    // The sizes are those of the images expected back, in the order they were sent.
    struct Case
    {
        const char *what;
        Values value;
        std::vector<Size> sizes;
    };
    // Parentheses as in Values(1025, 0) mean 1025 zeros, so that image is complete and its width
    // alone rules it out. With huge sides, 0x10000 * 0x10000 is 2 to the 32nd, which wraps to 0 in
    // 32 bits and would look like an image needing no pixels; all ones wraps to 1. In "zero
    // height" the good image after the fault is not picked up, as nothing after a bad header can
    // be located reliably.
    const Case cases[] = {
        {"two sizes", small + large, {{2, 3}, {4, 4}}},
        {"empty", {}, {}},
        {"a header alone", {16, 16}, {}},
        {"one value short", Values(small.begin(), small.end() - 1), {}},
        {"the second image cut short", small + Values(large.begin(), large.end() - 3), {{2, 3}}},
        {"a stray value after the images", small + Values{7}, {{2, 3}}},
        {"zero width", image(0, 3, 0) + small, {}},
        {"zero height", small + image(3, 0, 0) + large, {{2, 3}}},
        {"wider than allowed", Values{kMaxWindowIconSide + 1, 1} + Values(1025, 0), {}},
        {"the largest allowed", image(kMaxWindowIconSide, 1, 0), {{1024, 1}}},
        {"huge sides", Values{0x10000, 0x10000, 1, 2, 3}, {}},
        {"sides of all ones", Values{0xffffffff, 0xffffffff} + small, {}},
        {"more pixels claimed than sent", Values{64, 64} + small, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QImage> images = windowIconImages(c.value);
        ASSERT_EQ(images.size(), c.sizes.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].width(), c.sizes[i].width);
            EXPECT_EQ(images[i].height(), c.sizes[i].height);
        }
        // The icon is null exactly when no image could be read, so callers can test for that.
        EXPECT_EQ(windowIcon(c.value).isNull(), c.sizes.empty());
    }
}

TEST(NetWmIcon, PixelsAreNonPremultipliedArgbRowByRow)
{
    // Four different pixels in a 2 by 2 image show the order: the second value lands at (1, 0),
    // the third at (0, 1). The value 0x80ff0000 must keep its full red of 0xff at half alpha;
    // premultiplied, red would be about 0x80. The 1 by 1 image behind it must not disturb the
    // first.
    const Values value =
        Values{2, 2} + Values{0xff102030, 0x80ff0000, 0x00000000, 0xff0000ff} + image(1, 1, 0);
    const std::vector<QImage> images = windowIconImages(value);
    ASSERT_EQ(images.size(), 2U);
    const QImage &first = images[0];
    EXPECT_EQ(first.pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0xff));
    EXPECT_EQ(first.pixel(1, 0), qRgba(0xff, 0, 0, 0x80));
    EXPECT_EQ(first.pixel(0, 1), qRgba(0, 0, 0, 0));
    EXPECT_EQ(first.pixel(1, 1), qRgba(0, 0, 0xff, 0xff));
}

TEST(NetWmIcon, TheIconPicksTheSizeNearestTheOneAskedFor)
{
    // Each size has one flat colour, so the colour of a pixel tells which image was used, even
    // after scaling.
    Values value = Values{16, 16} + Values(16 * 16, 0xffff0000);
    value = value + Values{48, 48} + Values(48 * 48, 0xff0000ff);
    const QIcon icon = windowIcon(value);
    EXPECT_EQ(icon.pixmap(16).toImage().pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(icon.pixmap(48).toImage().pixel(4, 4), qRgb(0, 0, 255));
    // 40 is 8 away from 48 and 24 away from 16, so the larger image is scaled down.
    EXPECT_EQ(icon.pixmap(40).toImage().pixel(4, 4), qRgb(0, 0, 255));
}

} // namespace
} // namespace ombrel::platform
