#pragma once

#include <vector>

namespace ombrel {

// One grain of the drawn moon.
struct MoonGrain
{
    double angle;  // polar angle, radians, 0 to 2π
    double radius; // from the centre, in moon radii (disc 0 to 1, drift 0.12 to 1.17)
    double size;   // 0 to 1: sets the diameter
    double phase;  // radians, 0 to 2π: offsets the shimmer

    bool operator==(const MoonGrain &) const = default;
};

// The two fixed grain sets of the moon, placed by a seeded generator so that every process
// draws the same moon. Each is built once, on first use (safe under concurrent first use), and
// shared read-only.
class MoonGrains
{
public:
    MoonGrains() = delete;

    static constexpr int kDiscGrains = 6000;
    static constexpr int kDriftGrains = 900;

    // 6000 grains whose density follows a lit sphere with two darker patches.
    [[nodiscard]] static const std::vector<MoonGrain> &disc();
    // 900 loose grains for the ring around the moon.
    [[nodiscard]] static const std::vector<MoonGrain> &drift();

    struct DiscBuild
    {
        std::vector<MoonGrain> grains;
        int candidates = 0; // drawn, accepted or not
    };
    // A fresh build of each set, as disc() and drift() make them.
    [[nodiscard]] static DiscBuild buildDisc();
    [[nodiscard]] static std::vector<MoonGrain> buildDrift();
};

} // namespace ombrel
