/*
 * Derives the phase, fullness and length of a guided breath from the elapsed seconds alone, with
 * one half-open range deciding when breathing takes place.
 */
#include "BreathGuide.h"

#include <cmath>
#include <numbers>

namespace ombrel {

const BreathGuide &BreathGuide::welcome()
{
    static constexpr BreathGuide kGuide(3.5, 4, 6, 2);
    return kGuide;
}

const BreathGuide &BreathGuide::pause()
{
    static constexpr BreathGuide kGuide(1.8, 4, 5, 1);
    return kGuide;
}

const BreathGuide &BreathGuide::session()
{
    static constexpr BreathGuide kGuide(0, 4, 4, 1);
    return kGuide;
}

double BreathGuide::duration() const
{
    return m_settle + m_breaths * cycle();
}

bool BreathGuide::isBreathing(double t) const
{
    // Written so that a time that is not a number falls outside.
    return t >= m_settle && t < m_settle + m_breaths * cycle();
}

BreathGuide::Phase BreathGuide::phase(double t) const
{
    if (t < m_settle)
        return Phase::settle;
    if (!isBreathing(t))
        return Phase::done;
    // In welcome, 14.5 s gives fmod(11, 10) = 1, the second inhale; f = 4 already counts as
    // exhale.
    double f = std::fmod(t - m_settle, cycle());
    return f < m_inhale ? Phase::inhale : Phase::exhale;
}

double BreathGuide::fullness(double t) const
{
    if (!isBreathing(t))
        return 0;
    double f = std::fmod(t - m_settle, cycle());
    // A linear 0 to 1 and back, which the cosine then eases: welcome at 10.5 s has f = 7, x = 0.5
    // and fullness 0.5.
    double x = f < m_inhale ? f / m_inhale : 1 - (f - m_inhale) / m_exhale;
    return (1 - std::cos(std::numbers::pi * x)) * 0.5;
}

} // namespace ombrel
