#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ombrel {

// Overwrites memory in a way the compiler may not leave out.
void cleanseMemory(void *data, std::size_t size);

// A fixed-size piece of key material. Every copy wipes its bytes when it goes away, and there is
// deliberately no way to print it.
template<std::size_t N>
class SecretBytes
{
public:
    SecretBytes() = default;
    explicit SecretBytes(std::span<const std::uint8_t, N> bytes)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_bytes[i] = bytes[i];
    }
    SecretBytes(const SecretBytes &) = default;
    SecretBytes &operator=(const SecretBytes &) = default;
    ~SecretBytes() { cleanseMemory(m_bytes.data(), N); }

    [[nodiscard]] std::uint8_t *data() { return m_bytes.data(); }
    [[nodiscard]] const std::uint8_t *data() const { return m_bytes.data(); }
    [[nodiscard]] static constexpr std::size_t size() { return N; }
    [[nodiscard]] std::span<const std::uint8_t, N> bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, N> m_bytes{};
};

// Text that stands for a secret (a bearer token): wiped when it goes away, never printed.
class SecretText
{
public:
    SecretText() = default;
    explicit SecretText(std::string text)
        : m_text(std::move(text))
    {}
    SecretText(const SecretText &) = default;
    SecretText &operator=(const SecretText &other)
    {
        if (this != &other) {
            wipe();
            m_text = other.m_text;
        }
        return *this;
    }
    ~SecretText() { wipe(); }

    [[nodiscard]] const std::string &text() const { return m_text; }

private:
    void wipe() { cleanseMemory(m_text.data(), m_text.size()); }

    std::string m_text;
};

} // namespace ombrel
