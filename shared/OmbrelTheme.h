#pragma once

#include "AppearanceScheme.h"

#include <QColor>

#include <cstdint>

class QObject;

namespace ombrel {

// A colour with a light and a dark value (0xRRGGBB, sRGB, opaque), picked each time it is drawn.
class AdaptiveColor
{
public:
    constexpr AdaptiveColor(std::uint32_t light, std::uint32_t dark)
        : m_light(light)
        , m_dark(dark)
    {}

    [[nodiscard]] constexpr std::uint32_t light() const { return m_light; }
    [[nodiscard]] constexpr std::uint32_t dark() const { return m_dark; }

    [[nodiscard]] QColor resolve(ColorScheme scheme) const;
    // The value for a drawing made inside `drawnIn` (see AppearanceResolver).
    [[nodiscard]] QColor resolve(const QObject *drawnIn) const;

private:
    std::uint32_t m_light;
    std::uint32_t m_dark;
};

// The palette every view of both programs draws with. Each colour is made once, on first use,
// and the same object is returned afterwards; onAccent() is the very object paper() returns.
class OmbrelTheme
{
public:
    OmbrelTheme() = delete;

    [[nodiscard]] static const AdaptiveColor &paper();
    [[nodiscard]] static const AdaptiveColor &surface();
    [[nodiscard]] static const AdaptiveColor &ink();
    [[nodiscard]] static const AdaptiveColor &muted();
    [[nodiscard]] static const AdaptiveColor &accent();
    [[nodiscard]] static const AdaptiveColor &onAccent();
    [[nodiscard]] static const AdaptiveColor &line();
    [[nodiscard]] static const AdaptiveColor &focus();
    [[nodiscard]] static const AdaptiveColor &violet();
    [[nodiscard]] static const AdaptiveColor &amber();
    [[nodiscard]] static const AdaptiveColor &pink();
    [[nodiscard]] static const AdaptiveColor &cyan();
    [[nodiscard]] static const AdaptiveColor &rock();
    [[nodiscard]] static const AdaptiveColor &backpack();

private:
    static AdaptiveColor adaptive(std::uint32_t light, std::uint32_t dark);
};

} // namespace ombrel
