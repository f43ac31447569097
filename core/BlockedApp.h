#pragma once

#include "Json.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ombrel {

// One application that the user chose to pause during focus.
struct BlockedApp
{
    std::string id;   // the application's bundle identifier, case kept as given
    std::string name; // the display name shown for it

    // Both texts compare exactly: case matters here (the block list's lookup ignores it).
    bool operator==(const BlockedApp &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static BlockedApp fromJson(const Json &json);
};

} // namespace ombrel

// Hashes the identifier, then the name.
template<>
struct std::hash<ombrel::BlockedApp>
{
    std::size_t operator()(const ombrel::BlockedApp &app) const noexcept
    {
        std::size_t h = std::hash<std::string>{}(app.id);
        h ^= std::hash<std::string>{}(app.name) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};
