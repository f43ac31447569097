#pragma once

// Shared by the fuzz targets and the program that writes their seeds.

#include "Json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ombrel::fuzz {

// A property that must hold for every input failed: report it and stop, so that libFuzzer keeps
// the input as a crash.
[[noreturn]] inline void violated(std::string_view property, std::string_view detail = {})
{
    std::fprintf(stderr,
                 "property violated: %.*s\n%.*s\n",
                 static_cast<int>(property.size()),
                 property.data(),
                 static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void require(bool holds, std::string_view property, std::string_view detail = {})
{
    if (!holds)
        violated(property, detail);
}

inline std::string_view bytes(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// The records that the records target decodes; an input's first byte picks one (modulo the
// count), the rest is the JSON text.
inline constexpr std::array<std::string_view, 11> kRecordKinds{"FocusSession",
                                                               "TimerSnapshot",
                                                               "ActivityInterval",
                                                               "ActivityIdentity",
                                                               "TrackingRule",
                                                               "FocusProfile",
                                                               "TimerConfiguration",
                                                               "BlockList",
                                                               "BlockedApp",
                                                               "TimeSpan",
                                                               "TimerDisplay"};

// The snapshot key that the seeds' device lists are sealed with.
inline constexpr std::array<std::uint8_t, 32> kDeviceListKey{
    0x6f, 0x6d, 0x62, 0x72, 0x65, 0x6c, 0x2d, 0x66, 0x75, 0x7a, 0x7a, 0x2d, 0x6b, 0x65, 0x79, 0x21,
    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

// Takes the bytes of a double, a count or a small choice off the front of an input.
class Input
{
public:
    explicit Input(std::string_view data)
        : m_data(data)
    {}

    template<typename T>
    T take()
    {
        T value{};
        unsigned char raw[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && !m_data.empty(); ++i) {
            raw[i] = static_cast<unsigned char>(m_data.front());
            m_data.remove_prefix(1);
        }
        __builtin_memcpy(&value, raw, sizeof(T));
        return value;
    }
    std::string_view rest() const { return m_data; }

private:
    std::string_view m_data;
};

} // namespace ombrel::fuzz
