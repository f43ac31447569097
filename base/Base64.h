#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard base64 (the RFC 4648 alphabet, "=" padding, no line breaks). Decoding is strict on
// purpose: what is checked must be exactly what is used, so nothing is skipped or guessed.
namespace ombrel::base64 {

[[nodiscard]] std::string encode(std::span<const std::uint8_t> bytes);

// The bytes of `text`, or none when it is not canonical standard base64: a length that is not
// a multiple of four, a character outside the alphabet, padding anywhere but at the end (at most
// two), or pad bits that are not zero. The empty text decodes to no bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace ombrel::base64
