#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace ombrel {

// The seeded picture of the mountain: RGBA bytes, premultiplied, row 0 on top, rows width × 4
// bytes long. The same size always gives the same bytes. Throws std::bad_alloc when the
// buffer cannot be had; an empty size gives no bytes.
[[nodiscard]] std::vector<std::uint8_t> mountainPixels(int width, int height);

// The mountain picture each program draws: made once per process, on first use, at the size
// the program chose, and shared by every view, which scales it.
class MountainLandscape
{
public:
    MountainLandscape() = delete;

    static constexpr QSize kApplicationSize{1440, 720};
    static constexpr QSize kWidgetSize{560, 280};

    // Chooses the program's bitmap size (the application's by default). Has no effect once the
    // picture has been made.
    static void setBitmapSize(QSize size);

    // The program's picture, or a null image when it could not be made (then views draw no
    // mountain, and it is not tried again).
    [[nodiscard]] static const QImage &image();

    // A new picture of `size`, RGBA premultiplied; null when the size is empty or memory runs out.
    [[nodiscard]] static QImage generate(QSize size);
};

} // namespace ombrel
