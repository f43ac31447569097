/*
 * Builds the moon's two grain sets from fixed seeds. The disc comes from rejection sampling, where
 * candidates spread evenly over the unit circle are kept with a probability given by a shading
 * formula; the drift ring takes every draw as it comes. The order and number of draws per grain
 * decide the whole picture, so changing either moves all later grains.
 */
#include "MoonGrains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ombrel {

namespace {

// The moon's generator: 64-bit linear congruential steps, 24-bit draws from the top bits.
class Draws
{
public:
    explicit Draws(std::uint64_t seed)
        : m_state(seed)
    {}

    double next()
    {
        m_state = m_state * 0x5851F42D4C957F2DULL + 1ULL;
        // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
        return double(m_state >> 40) / 16777216.0;
    }

private:
    std::uint64_t m_state;
};

constexpr double kPi = std::numbers::pi;

} // namespace

MoonGrains::DiscBuild MoonGrains::buildDisc()
{
    DiscBuild build;
    build.grains.reserve(kDiscGrains);
    Draws draws(715);
    while (int(build.grains.size()) < kDiscGrains) {
        // All five draws belong to the candidate, accepted or not.
        const double u1 = draws.next();
        const double u2 = draws.next();
        const double u3 = draws.next();
        const double u4 = draws.next();
        const double u5 = draws.next();
        ++build.candidates;

        const double angle = 2 * kPi * u1;
        // The square root spreads candidates evenly by area: a quarter of them fall within half
        // the radius, as u2 = 0.25 gives 0.5.
        const double radius = std::sqrt(u2);
        // Screen axes: y grows downwards, so the light comes from the upper left.
        const double x = radius * std::cos(angle);
        const double y = radius * std::sin(angle);
        const double d = std::sqrt(x * x + y * y);
        const double lit =
            std::max(0.0, 0.7 * std::sqrt(std::max(0.0, 1 - d * d)) - 0.55 * x - 0.45 * y);
        double shade = 0.8 * (lit * lit) + 0.1;
        if (d > 0.965)
            shade += 0.45; // the bright rim
        shade = std::min(shade, 1.0);
        const double ax = x - 0.12;
        const double ay = y + 0.26;
        const double a = 3.4 * std::sqrt(ax * ax + ay * ay);
        const double patchA = 0.5 * std::exp(-(a * a));
        const double bx = x + 0.32;
        const double by = y - 0.24;
        const double b = 4.2 * std::sqrt(bx * bx + by * by);
        const double patchB = 0.4 * std::exp(-(b * b));
        // The patches take away at most 0.9 together, so the density stays between 0 and 1 and can
        // be compared with a draw.
        const double density = (1 - (patchA + patchB)) * shade;
        // Kept grains stay in draw order, so any leading part of the list is a thinner version of
        // the same shading.
        if (density > u3)
            build.grains.push_back({angle, radius, u4, 2 * kPi * u5});
    }
    return build;
}

std::vector<MoonGrain> MoonGrains::buildDrift()
{
    std::vector<MoonGrain> grains;
    grains.reserve(kDriftGrains);
    Draws draws(2203);
    for (int i = 0; i < kDriftGrains; ++i) {
        const double u1 = draws.next();
        const double u2 = draws.next();
        draws.next(); // drawn and not used
        const double u4 = draws.next();
        const double u5 = draws.next();
        grains.push_back({2 * kPi * u1, 0.12 + 1.05 * u2, u4, 2 * kPi * u5});
    }
    return grains;
}

const std::vector<MoonGrain> &MoonGrains::disc()
{
    static const std::vector<MoonGrain> grains = buildDisc().grains;
    return grains;
}

const std::vector<MoonGrain> &MoonGrains::drift()
{
    static const std::vector<MoonGrain> grains = buildDrift();
    return grains;
}

} // namespace ombrel
