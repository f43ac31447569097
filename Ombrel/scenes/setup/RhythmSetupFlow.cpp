/*
 * Holds what the setup has decided so far, so that a view only has to ask and animate. Operations
 * check their own preconditions and answer with a bool or an Outcome, and a refused call leaves
 * the step and the draft as they were. The route is worked out from the draft's aids, and the
 * position is looked up in it from m_step at each use. A welcome breath goes through startBreath,
 * openBreath, finishBreath and breathClosed, in that order.
 */
#include "scenes/setup/RhythmSetupFlow.h"

#include <algorithm>
#include <utility>

namespace ombrel {

// The fields are initialized in the order the header declares them, and the draft and the route
// each read the one before, so m_inputs must stay declared first.
RhythmSetupFlow::RhythmSetupFlow(RhythmSetupInputs inputs)
    : m_inputs(std::move(inputs))
    , m_draft(initialDraft(m_inputs.initial, m_inputs.reviewing))
    , m_route(setupRoute(m_draft.aids))
{}

FocusRhythm RhythmSetupFlow::initialDraft(const FocusRhythm &initial, bool reviewing)
{
    FocusRhythm draft = initial;
    draft.aids.clear();
    for (FocusAid aid : initial.aids) {
        if (reviewing || aid == FocusAid::apps || aid == FocusAid::usage)
            draft.aids.insert(aid);
    }
    if (reviewing)
        draft.aids.insert(FocusAid::timer);
    return draft;
}

int RhythmSetupFlow::stepIndex() const
{
    const auto found = std::find(m_route.begin(), m_route.end(), m_step);
    return found == m_route.end() ? 0 : static_cast<int>(found - m_route.begin());
}

std::string RhythmSetupFlow::counterText() const
{
    return std::to_string(stepIndex() + 1) + " / " + std::to_string(m_route.size());
}

bool RhythmSetupFlow::move(int delta)
{
    if (m_breath)
        return false;
    const int target = stepIndex() + delta;
    if (target < 0 || target >= static_cast<int>(m_route.size()))
        return false;
    m_failed = false;
    const SetupStep next = m_route[static_cast<std::size_t>(target)];
    const bool changed = next != m_step;
    m_step = next;
    return changed;
}

RhythmSetupFlow::Outcome RhythmSetupFlow::primaryAction(Date now)
{
    switch (m_step) {
    case SetupStep::review: {
        // A missing save function counts as a refusal: the step stays on review and failed() turns
        // true.
        const bool taken = m_inputs.save && m_inputs.save(m_draft);
        m_failed = !taken;
        return taken ? Outcome::saved : Outcome::refused;
    }
    case SetupStep::welcome:
        return startBreath(now) ? Outcome::breathStarted : Outcome::nothing;
    default:
        return move(1) ? Outcome::moved : Outcome::nothing;
    }
}

bool RhythmSetupFlow::skip()
{
    const bool taken = m_inputs.save && m_inputs.save(std::nullopt);
    m_failed = !taken;
    return taken;
}

bool RhythmSetupFlow::startBreath(Date now)
{
    if (m_breath)
        return false;
    m_failed = false;
    m_arrived = false;
    m_breath = now;
    return true;
}

bool RhythmSetupFlow::openBreath()
{
    if (!m_breath || m_open)
        return false;
    m_open = true;
    return true;
}

bool RhythmSetupFlow::finishBreath()
{
    if (!m_breath || m_arrived)
        return false;
    // m_breath stays set until breathClosed(), so moves and a second breath are still refused
    // while the scene closes; m_arrived stops a repeated call.
    m_step = SetupStep::aids;
    m_arrived = true;
    m_open = false;
    return true;
}

void RhythmSetupFlow::breathClosed()
{
    m_breath.reset();
}

void RhythmSetupFlow::toggleAid(FocusAid aid)
{
    setAid(aid, !m_draft.aids.contains(aid));
}

void RhythmSetupFlow::setAid(FocusAid aid, bool present)
{
    std::set<FocusAid> aids = m_draft.aids;
    if (present)
        aids.insert(aid);
    else
        aids.erase(aid);
    changeAids(std::move(aids));
}

void RhythmSetupFlow::changeAids(std::set<FocusAid> aids)
{
    if (aids == m_draft.aids)
        return;
    m_draft.aids = std::move(aids);
    // Only the aids page reshapes the route; the privacy page's switch leaves its own step in.
    if (m_step == SetupStep::aids)
        m_route = setupRoute(m_draft.aids);
}

double RhythmSetupFlow::landscapeProgress() const
{
    return rawValue(m_step) / 6.0;
}

bool RhythmSetupFlow::landscapeMisty() const
{
    return m_step == SetupStep::aids && !m_draft.aids.contains(FocusAid::apps);
}

bool RhythmSetupFlow::moonShown() const
{
    return !m_breath && m_step != SetupStep::welcome && m_draft.aids.contains(FocusAid::calm);
}

bool RhythmSetupFlow::breathMisty() const
{
    return m_arrived && !m_draft.aids.contains(FocusAid::apps);
}

bool RhythmSetupFlow::showsCustomTimerNote() const
{
    // Compared with the initial lengths, so picking those again takes the note away.
    return m_inputs.hasProfile &&
           (m_draft.minutes != m_inputs.initial.minutes || m_draft.rest != m_inputs.initial.rest);
}

std::vector<int> RhythmSetupFlow::minuteOptions(const std::vector<int> &choices, int current)
{
    std::vector<int> options = choices;
    options.push_back(current);
    // unique() only drops equal neighbours, so the sort must come first: choices 5, 10, 15 with a
    // current 7 give 5, 7, 10, 15, and with a current 10 they stay three.
    std::sort(options.begin(), options.end());
    options.erase(std::unique(options.begin(), options.end()), options.end());
    return options;
}

} // namespace ombrel
