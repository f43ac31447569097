/*
 * Splits a window's icon property into images and joins them into one icon, checking each size
 * against the values that remain before any pixel is copied.
 */
#include "platform/linux/NetWmIcon.h"

#include <QPixmap>

#include <cstring>

namespace ombrel::platform {

std::vector<QImage> windowIconImages(std::span<const std::uint32_t> value)
{
    std::vector<QImage> images;
    std::size_t at = 0;
    // The offset never passes the end of the value, so this unsigned subtraction cannot wrap.
    while (value.size() - at >= 2) {
        const std::uint32_t width = value[at];
        const std::uint32_t height = value[at + 1];
        if (width == 0 || height == 0 || width > kMaxWindowIconSide || height > kMaxWindowIconSide)
            break;
        const std::size_t pixels = std::size_t{width} * height;
        // A 16 by 16 image needs 256 values after its two header values, and the next header then
        // starts 258 further on.
        if (value.size() - at - 2 < pixels)
            break;
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        if (image.isNull())
            break;
        // Format_ARGB32 holds each pixel as one 0xAARRGGBB word in the machine's order, which is
        // the order the values arrive in.
        const std::uint32_t *source = value.data() + at + 2;
        // Copied row by row because the image decides where each of its scan lines starts.
        for (std::uint32_t row = 0; row < height; ++row)
            std::memcpy(image.scanLine(static_cast<int>(row)),
                        source + std::size_t{row} * width,
                        std::size_t{width} * sizeof(std::uint32_t));
        images.push_back(std::move(image));
        at += 2 + pixels;
    }
    return images;
}

QIcon windowIcon(std::span<const std::uint32_t> value)
{
    QIcon icon;
    for (const QImage &image : windowIconImages(value))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace ombrel::platform
