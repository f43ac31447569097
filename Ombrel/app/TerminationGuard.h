#pragma once

#include <functional>

namespace ombrel {

// Runs the final work of the process once, whichever of the ways out comes first (a signal,
// the session manager's logout request, the quit command) and however many follow.
class TerminationGuard
{
public:
    explicit TerminationGuard(std::function<void()> finalWork)
        : m_finalWork(std::move(finalWork))
    {}

    // True when this call ran the final work.
    bool run()
    {
        if (m_done)
            return false;
        m_done = true;
        if (m_finalWork)
            m_finalWork();
        return true;
    }

    [[nodiscard]] bool done() const { return m_done; }

private:
    std::function<void()> m_finalWork;
    bool m_done = false;
};

} // namespace ombrel
