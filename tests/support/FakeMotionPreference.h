#pragma once

#include "platform/MotionPreference.h"

namespace ombrel::test {

// A reduce-motion setting the test switches; each change is announced like the real one.
class FakeMotionPreference : public platform::MotionPreference
{
public:
    explicit FakeMotionPreference(bool reduce = false)
        : m_reduce(reduce)
    {}

    [[nodiscard]] bool reduceMotion() const override { return m_reduce; }

    void set(bool reduce)
    {
        if (m_reduce == reduce)
            return;
        m_reduce = reduce;
        Q_EMIT changed();
    }

private:
    bool m_reduce;
};

} // namespace ombrel::test
