/*
 * Turns each change of front application into one action, with the covered application and its
 * settling deadline as the only state kept between calls.
 */
#include "PauseGate.h"

#include "PomodoroEngine.h"

namespace ombrel {

PauseGate::Action PauseGate::front(std::string_view bundleID,
                                   const BlockList &list,
                                   const PomodoroEngine &engine,
                                   double now)
{
    if (!list.active(engine))
        return end();
    if (std::optional<BlockedApp> listed = list.app(bundleID)) {
        m_app = listed;
        m_settled = now + settling;
        return Action::cover(std::move(*listed));
    }
    if (!m_app)
        return Action::none();
    // Covered at 10.0, the deadline is 11.2: an unlisted application at 11.1 holds the cover, one
    // at 11.2 removes it.
    if (m_settled > now)
        return Action::hold();
    m_app.reset();
    return Action::uncover();
}

PauseGate::Action PauseGate::end()
{
    if (!m_app)
        return Action::none();
    m_app.reset();
    return Action::uncover();
}

} // namespace ombrel
