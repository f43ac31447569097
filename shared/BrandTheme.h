#pragma once

#include "OmbrelTheme.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <string_view>

namespace ombrel {

// The brand's shared type and colour rules, beside the theme's fourteen colours.
namespace BrandTheme {

// The serif display face at `size` logical pixels, regular weight: titles and large numbers.
[[nodiscard]] QFont serif(qreal size);

// accent, focus, violet, amber, pink, cyan, in that order; the same objects as the theme's.
[[nodiscard]] const std::array<const AdaptiveColor *, 6> &palette();

// The colour of an activity category given by its raw text ("Work" is accent); every other text,
// "Uncategorized" included and letter case mattering, is muted.
[[nodiscard]] const AdaptiveColor &categoryColor(std::string_view rawCategory);

// FNV-1a, 64 bits, over the bytes of `text`.
[[nodiscard]] constexpr std::uint64_t stableHash(std::string_view text)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// A palette colour picked by the hash of `text` (UTF-8), the same on every run and in every view.
[[nodiscard]] const AdaptiveColor &stableColor(std::string_view text);

} // namespace BrandTheme

} // namespace ombrel
