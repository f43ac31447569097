#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode text rules on UTF-8 strings. Invalid UTF-8 sequences are treated as U+FFFD; no
// function here throws.
namespace ombrel::text {

// True when every byte is below 0x80. Canonical equivalence and case are then plain byte matters,
// so callers may skip the Unicode work.
[[nodiscard]] bool isAscii(std::string_view s);

// Removes Unicode white space and line breaks (White_Space property) from both ends.
[[nodiscard]] std::string trimmed(std::string_view s);

// The number of user-perceived characters (extended grapheme clusters).
[[nodiscard]] std::size_t graphemeCount(std::string_view s);

// The first `count` user-perceived characters of the text, never cutting one apart; the whole
// text when it has no more.
[[nodiscard]] std::string graphemePrefix(std::string_view s, std::size_t count);

// Full lower-casing (language-independent), so "İ" becomes "i̇" and "Σ" becomes "σ".
[[nodiscard]] std::string lowercased(std::string_view s);

// The canonical composition (NFC) of the text.
[[nodiscard]] std::string nfc(std::string_view s);

// True when the two texts are canonically equivalent ("é" precomposed equals "e" + U+0301).
[[nodiscard]] bool canonicallyEqual(std::string_view a, std::string_view b);

// True when the texts are equal ignoring case (full case folding) and canonical differences.
[[nodiscard]] bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Orders by Unicode code points after canonical composition: negative, zero or positive.
// Case-sensitive; this is the tie-break order of every report.
[[nodiscard]] int compareCodePoints(std::string_view a, std::string_view b);
[[nodiscard]] inline bool codePointLess(std::string_view a, std::string_view b)
{
    return compareCodePoints(a, b) < 0;
}

} // namespace ombrel::text
