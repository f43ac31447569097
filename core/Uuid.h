#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel {

// A 128-bit identifier. Written as 36 upper-case hexadecimal characters with hyphens; parsed
// case-insensitively, since older files and peers may hold lower case.
class Uuid
{
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero).
    Uuid() = default;
    explicit Uuid(const Bytes &bytes)
        : m_bytes(bytes)
    {}

    // A fresh random (version 4) identifier: 122 bits straight from the kernel's random source
    // (getrandom), so no two processes or threads share a sequence. Throws std::system_error
    // only where the kernel has no such call.
    [[nodiscard]] static Uuid random();
    // The 8-4-4-4-12 form in either case; anything else gives none.
    [[nodiscard]] static std::optional<Uuid> parse(std::string_view text);

    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::string toLowerString() const;
    [[nodiscard]] const Bytes &bytes() const { return m_bytes; }

    auto operator<=>(const Uuid &) const = default;
    bool operator==(const Uuid &) const = default;

private:
    Bytes m_bytes{};
};

} // namespace ombrel

template<>
struct std::hash<ombrel::Uuid>
{
    std::size_t operator()(const ombrel::Uuid &id) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (auto b : id.bytes()) {
            h ^= b;
            h *= 1099511628211ull;
        }
        return h;
    }
};
