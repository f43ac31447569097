#include "MountainLandscape.h"

#include "AscentTrail.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace ombrel {

namespace {

// The picture's own generator: a 64-bit linear congruential sequence from a fixed seed, each
// draw giving 24 significant bits in [0, 1). The picture depends on the exact order of draws.
class Draws
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1ULL;
        return double(m_state >> 40) / 16777216.0;
    }

private:
    std::uint64_t m_state = 7129;
};

double smoothStep(double z)
{
    return z * z * (3 - 2 * z);
}

double hillLine(double base, double g, double x)
{
    return base - 0.22 * g + 0.026 * std::sin(39 * x) + 0.015 * std::sin(71 * x) +
           0.009 * std::sin(153 * x) + 0.005 * std::sin(373 * x) + 0.003 * std::cos(617 * x);
}

// Draws into `out` (width × height × 4 bytes, zeroed). Columns outside, rows inside: the
// draw order is part of the picture. The arithmetic is written in the order of the formulas,
// squares as products, so that every build gives the same bytes.
void drawMountain(int width, int height, std::uint8_t *out)
{
    Draws draws;
    for (int i = 0; i < width; ++i) {
        const double x = double(i) / double(width);
        const double t = AscentTrail::altitudeY(x);
        const double u0 = draws.next();
        const double ridge = t + 0.0018 * std::sin(238 * x) + 0.003 * u0;

        const double a1 = 10 * (x - 0.31);
        const double hill1 = hillLine(0.57, std::exp(-(a1 * a1)), x);
        const double v = 1.4 * x + 7;
        const double a2 = 12 * (x - 0.49);
        const double hill2 = hillLine(0.69, std::exp(-(a2 * a2)), v);

        const double columnFade =
            smoothStep(std::min(x / 0.17, 1.0)) * smoothStep(std::clamp((1 - x) / 0.11, 0.0, 1.0));
        const double strata = 10 * std::sin(9 * x) + std::sin(31 * x);

        for (int j = 0; j < height; ++j) {
            const double y = double(j) / double(height);
            const double m = draws.next();
            const double l = y - ridge;
            double p = 0;
            if (l < 0) {
                // Sky: a glow fading upwards from the ridge, two hazy hill lines, rare stars.
                p = (0.052 + 0.06 * m) * std::exp(10 * l);
                const double r = 0.18 + 1.85 * (m * m);
                if (y > hill1)
                    p += 0.13 * r * std::exp(14 * (hill1 - y));
                if (y > hill2)
                    p += 0.21 * r * std::exp(14 * (hill2 - y));
                if (m > 0.99955)
                    p += 0.45 * draws.next();
            } else {
                // Rock: banded texture, a bright band under the ridge, thin strata, stipple.
                const double q = x + 0.31 * l + 0.02 * std::sin(7 * l + 19 * x) +
                                 0.006 * std::sin(-16 * l + 53 * x) +
                                 0.003 * std::sin(45 * l + 110 * x) +
                                 0.0015 * std::sin(-70 * l + 245 * x);
                const double u = 0.5 + 0.25 * std::sin(66 * q) + 0.16 * std::sin(5 * l + 173 * q) +
                                 0.09 * std::sin(359 * q);
                const double bright = std::exp(-68 * l);
                const double lines = std::pow(std::max(0.0, std::cos(130 * l + strata)), 12.0);
                const double threshold = 0.09 + 0.63 * u + 0.28 * bright + 0.11 * lines;
                p = std::exp(-4 * l) * (0.018 + 0.12 * u + 0.3 * bright);
                if (m < threshold) {
                    const double o = draws.next();
                    p += std::exp(-3.9 * l) * (0.17 + 0.79 * o) * (0.29 + 0.71 * u + 0.5 * bright);
                }
                if (l < 0.003)
                    p += 0.35;
            }
            const double top = smoothStep(std::min(y / 0.12, 1.0));
            const double bottom = smoothStep(std::clamp((1 - y) / 0.17, 0.0, 1.0));
            const double intensity = std::min(1.0, ((p * columnFade) * bottom) * top);

            std::uint8_t *pixel = out + (std::size_t(j) * std::size_t(width) + std::size_t(i)) * 4;
            pixel[0] = std::uint8_t(250 * intensity);
            pixel[1] = std::uint8_t(235 * intensity);
            pixel[2] = std::uint8_t(211 * intensity);
            pixel[3] = std::uint8_t(255 * intensity);
        }
    }
}

struct ProgramPicture
{
    std::mutex mutex;
    QSize size = MountainLandscape::kApplicationSize;
    bool made = false;
    QImage image;
};

ProgramPicture &programPicture()
{
    // Never released: the one picture lives as long as the process.
    static ProgramPicture *const picture = new ProgramPicture;
    return *picture;
}

} // namespace

std::vector<std::uint8_t> mountainPixels(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
    drawMountain(width, height, pixels.data());
    return pixels;
}

QImage MountainLandscape::generate(QSize size)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // A null image is what Qt gives when the memory cannot be had.
    if (image.isNull() || image.bytesPerLine() != size.width() * 4)
        return {};
    image.fill(0);
    drawMountain(size.width(), size.height(), image.bits());
    return image;
}

void MountainLandscape::setBitmapSize(QSize size)
{
    ProgramPicture &picture = programPicture();
    const std::lock_guard lock(picture.mutex);
    if (!picture.made)
        picture.size = size;
}

const QImage &MountainLandscape::image()
{
    ProgramPicture &picture = programPicture();
    const std::lock_guard lock(picture.mutex);
    if (!picture.made) {
        picture.made = true;
        try {
            picture.image = generate(picture.size);
        } catch (const std::bad_alloc &) {
            picture.image = QImage();
        }
    }
    return picture.image;
}

} // namespace ombrel
