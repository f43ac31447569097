/*
 * Inks an image by subtracting one weighted sum of red, green and blue from a separate bias for
 * each output channel, in 16.16 fixed point. Lookup tables built on first use replace the
 * per-pixel multiplications by the weights. Black comes out white and white comes out black.
 */
#include "scenes/OliveInk.h"

#include <array>
#include <cmath>

namespace ombrel::OliveInk {

namespace {

// Each channel's share of the weighted sum, in 1/65536 of full scale, for every 8-bit value.
struct Tables
{
    std::array<std::array<int, 256>, 3> weight{};
};

const Tables &tables()
{
    static const Tables built = [] {
        constexpr double kWeights[3] = {0.24, 0.81, 0.08};
        Tables t;
        for (int c = 0; c < 3; ++c) {
            for (int v = 0; v < 256; ++v)
                t.weight[std::size_t(c)][std::size_t(v)] =
                    int(std::lround(kWeights[c] * v / 255.0 * 65536.0));
        }
        return t;
    }();
    return built;
}

constexpr int kBias[3] = {68157, 67371, 65601}; // 1.04, 1.028, 1.001 in 1/65536

int channel(int bias, int sum)
{
    const int value = bias - sum;
    if (value <= 0)
        return 0;
    if (value >= 65536)
        return 255;
    // Adding half a unit before the shift rounds to nearest: 32768, one half, becomes 128.
    return (value * 255 + 32768) >> 16;
}

} // namespace

QImage apply(const QImage &image)
{
    if (image.isNull())
        return {};
    // Straight alpha is needed here: premultiplied channels would make a faint pixel look dark,
    // and the inversion would then ink it too bright.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const Tables &t = tables();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int sum = t.weight[0][std::size_t(qRed(p))] +
                            t.weight[1][std::size_t(qGreen(p))] +
                            t.weight[2][std::size_t(qBlue(p))];
            line[x] = qRgba(
                channel(kBias[0], sum), channel(kBias[1], sum), channel(kBias[2], sum), qAlpha(p));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace ombrel::OliveInk
