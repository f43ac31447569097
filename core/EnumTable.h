#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ombrel::detail {

// Internal to the enumerations' own .cpp files: the one table of an enumeration's raw texts,
// from which its raw value, its parsing and its list of cases all come. The entries stand in
// declared order (checked by inDeclaredOrder), so a case's raw text is found by its number.
template<typename Enum, std::size_t N>
struct EnumTable
{
    struct Entry
    {
        Enum value;
        std::string_view raw;
    };
    std::array<Entry, N> entries;

    [[nodiscard]] constexpr bool inDeclaredOrder() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (static_cast<std::size_t>(entries[i].value) != i || entries[i].raw.empty())
                return false;
        return true;
    }

    // A value outside the enumeration (only a cast makes one) gives the first case's text.
    [[nodiscard]] constexpr std::string_view raw(Enum value) const
    {
        auto i = static_cast<std::size_t>(value);
        return i < N ? entries[i].raw : entries[0].raw;
    }

    // Exact, case-sensitive match of the whole text.
    [[nodiscard]] constexpr std::optional<Enum> parse(std::string_view raw) const
    {
        for (const Entry &entry : entries)
            if (entry.raw == raw)
                return entry.value;
        return std::nullopt;
    }

    [[nodiscard]] constexpr std::array<Enum, N> cases() const
    {
        std::array<Enum, N> all{};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = entries[i].value;
        return all;
    }
};

} // namespace ombrel::detail
