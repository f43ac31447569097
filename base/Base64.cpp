/*
 * Converts bytes to padded base64 text and back. Both directions work on 24-bit groups, three
 * bytes against four 6-bit values, and the decoding table is built from the encoding alphabet, so
 * the two cannot disagree. Decoding gives up at the first fault and drops the bytes gathered so
 * far.
 */
#include "Base64.h"

#include <array>

namespace ombrel::base64 {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeValues()
{
    std::array<std::int8_t, 256> values{};
    // Everything outside the alphabet stays -1, '=' included; decode relies on that to refuse
    // misplaced padding.
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}

constexpr std::array<std::int8_t, 256> kValues = makeValues();

} // namespace

std::string encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    // Eight bits need two characters, the second ending in four zero bits: 0x4D becomes "TQ==".
    if (rest == 1) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // Counts two at most, so in "A===" the second character is still looked up and refused.
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t pads = last ? padding : 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            std::int8_t value = 0;
            if (j < 4 - pads) {
                // The cast keeps characters above 127 from becoming a negative index where char is
                // signed.
                value = kValues[static_cast<unsigned char>(text[i + j])];
                if (value < 0)
                    return std::nullopt;
            }
            // Padding shifts in as zero, so the first byte is at bit 16 in a short group too.
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // "TQ==" gives the group 0x4D0000 and one byte; "TR==" gives 0x4D1000, whose leftover bits
        // get it refused below.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (pads < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (pads < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
        // Bits below the last whole byte must be zero, or two texts would give the same bytes.
        if ((pads == 1 && (group & 0xFF) != 0) || (pads == 2 && (group & 0xFFFF) != 0))
            return std::nullopt;
    }
    return bytes;
}

} // namespace ombrel::base64
