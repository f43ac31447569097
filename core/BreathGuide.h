#pragma once

namespace ombrel {

// The timing of one short guided breath: a quiet settle, then a number of breaths in and out.
// Only the three presets exist. Times are seconds since the breath began; the views compute
// everything from that, so a breath survives redraws.
class BreathGuide
{
public:
    enum class Phase { settle, inhale, exhale, done };

    // 3.5 s settle, two breaths of 4 s in and 6 s out: 23.5 s.
    [[nodiscard]] static const BreathGuide &welcome();
    // 1.8 s settle, one breath of 4 s in and 5 s out: 10.8 s.
    [[nodiscard]] static const BreathGuide &pause();
    // No settle, one breath of 4 s in and 4 s out: 8 s.
    [[nodiscard]] static const BreathGuide &session();

    [[nodiscard]] double settle() const { return m_settle; }
    [[nodiscard]] double inhale() const { return m_inhale; }
    [[nodiscard]] double exhale() const { return m_exhale; }
    [[nodiscard]] int breaths() const { return m_breaths; }

    // The whole guide, settle included, in seconds.
    [[nodiscard]] double duration() const;

    // The phase at `t`: settle before the first breath, done from the end on. A time that is
    // not a number counts as done.
    [[nodiscard]] Phase phase(double t) const;

    // How full the lungs are at `t`, 0 to 1: eased up over each inhale and back down over each
    // exhale; 0 during settle, from the end on, and for a time that is not a number.
    [[nodiscard]] double fullness(double t) const;

    bool operator==(const BreathGuide &) const = default;

private:
    constexpr BreathGuide(double settle, double inhale, double exhale, int breaths)
        : m_settle(settle)
        , m_inhale(inhale)
        , m_exhale(exhale)
        , m_breaths(breaths)
    {}

    [[nodiscard]] double cycle() const { return m_inhale + m_exhale; }
    [[nodiscard]] bool isBreathing(double t) const;

    double m_settle;
    double m_inhale;
    double m_exhale;
    int m_breaths;
};

} // namespace ombrel
