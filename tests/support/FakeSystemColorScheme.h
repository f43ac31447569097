#pragma once

#include "SystemColorScheme.h"

namespace ombrel::test {

// A desktop whose colour scheme the test sets; every change is announced like the real one.
class FakeSystemColorScheme : public platform::SystemColorScheme
{
public:
    explicit FakeSystemColorScheme(ColorScheme initial = ColorScheme::light)
        : m_scheme(initial)
    {}

    [[nodiscard]] ColorScheme current() const override { return m_scheme; }

    void set(ColorScheme scheme)
    {
        if (m_scheme == scheme)
            return;
        m_scheme = scheme;
        Q_EMIT changed();
    }

private:
    ColorScheme m_scheme;
};

} // namespace ombrel::test
