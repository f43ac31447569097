#pragma once

#include "SecretBytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cryptography of sync snapshots, on OpenSSL 3: HKDF-SHA256 (RFC 5869) for the derived
// values and AES-256-GCM for the sealed boxes. A failure of the library itself throws Error.
namespace ombrel::snapshot_crypto {

using Key = SecretBytes<32>;

inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kTagSize = 16;
// A box is nonce, ciphertext (as long as the plaintext), then tag; anything shorter is malformed.
inline constexpr std::size_t kMinimumBoxSize = kNonceSize + kTagSize;

// The same fixed salt in every installation: every client of one account must use it.
inline constexpr std::string_view kSalt = "ombrel-v1";

// 32 bytes from the system's cryptographically secure random source.
[[nodiscard]] Key randomKey();

// HKDF-SHA256, extract then expand, with `kSalt`: 32 bytes for the label `info`.
[[nodiscard]] Key derive(std::span<const std::uint8_t> inputKey, std::string_view info);

// Seals `plaintext` under `key` with a fresh random nonce, binding `associated` to it. Returns
// the combined box: nonce, ciphertext, tag.
[[nodiscard]] std::vector<std::uint8_t>
seal(const Key &key, std::string_view plaintext, std::string_view associated);

// The plaintext of a combined box, or none when it is too short, was sealed under another key,
// for other associated data, or was altered. Nothing of a box that fails is returned.
[[nodiscard]] std::optional<std::string>
open(const Key &key, std::span<const std::uint8_t> box, std::string_view associated);

// Lowercase hexadecimal, two digits per byte, no separators.
[[nodiscard]] std::string hex(std::span<const std::uint8_t> bytes);

} // namespace ombrel::snapshot_crypto
