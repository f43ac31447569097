/*
 * Holds the palette as pairs of packed RGB numbers and turns one of each pair into a QColor when
 * asked. A caller either names the scheme or passes the object it draws in, in which case the
 * scheme is looked up first. Since nothing resolved is stored here, a changed appearance shows at
 * the next drawing.
 */
#include "OmbrelTheme.h"

#include "SystemColorScheme.h"

namespace ombrel {

QColor AdaptiveColor::resolve(ColorScheme scheme) const
{
    const std::uint32_t value = scheme == ColorScheme::dark ? m_dark : m_light;
    // Unpacks red, green and blue from the high byte down: 0xA8411C gives 168, 65, 28.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor AdaptiveColor::resolve(const QObject *drawnIn) const
{
    return resolve(drawingScheme(drawnIn));
}

AdaptiveColor OmbrelTheme::adaptive(std::uint32_t light, std::uint32_t dark)
{
    // Keeps the low 24 bits, so anything above the red byte is dropped.
    return AdaptiveColor(light & 0xFFFFFF, dark & 0xFFFFFF);
}

// clang-format off
const AdaptiveColor &OmbrelTheme::paper()    { static const AdaptiveColor c = adaptive(0xF8F7F3, 0x171817); return c; }
const AdaptiveColor &OmbrelTheme::surface()  { static const AdaptiveColor c = adaptive(0xEFEEE8, 0x222420); return c; }
const AdaptiveColor &OmbrelTheme::ink()      { static const AdaptiveColor c = adaptive(0x222420, 0xF7F6F0); return c; }
const AdaptiveColor &OmbrelTheme::muted()    { static const AdaptiveColor c = adaptive(0x5E6258, 0xBDC1B7); return c; }
const AdaptiveColor &OmbrelTheme::accent()   { static const AdaptiveColor c = adaptive(0xA8411C, 0xFFB185); return c; }
// Shares the paper colour, so changing that one also changes what is drawn on the accent.
const AdaptiveColor &OmbrelTheme::onAccent() { return paper(); }
const AdaptiveColor &OmbrelTheme::line()     { static const AdaptiveColor c = adaptive(0xD9D7CC, 0x434640); return c; }
const AdaptiveColor &OmbrelTheme::focus()    { static const AdaptiveColor c = adaptive(0x376551, 0xABC7B3); return c; }
const AdaptiveColor &OmbrelTheme::violet()   { static const AdaptiveColor c = adaptive(0x715780, 0xBFB3C9); return c; }
const AdaptiveColor &OmbrelTheme::amber()    { static const AdaptiveColor c = adaptive(0x924D26, 0xD1A175); return c; }
const AdaptiveColor &OmbrelTheme::pink()     { static const AdaptiveColor c = adaptive(0x974758, 0xD49EA3); return c; }
const AdaptiveColor &OmbrelTheme::cyan()     { static const AdaptiveColor c = adaptive(0x336578, 0x96BAC7); return c; }
const AdaptiveColor &OmbrelTheme::rock()     { static const AdaptiveColor c = adaptive(0x574739, 0xFAEBD3); return c; }
// Runs opposite to ink, pale in light and dark in dark, which lets it edge the hiker's arm against
// the body.
const AdaptiveColor &OmbrelTheme::backpack() { static const AdaptiveColor c = adaptive(0xF3EADB, 0x3B332B); return c; }
// clang-format on

} // namespace ombrel
