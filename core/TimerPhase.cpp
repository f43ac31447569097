/*
 * Keeps the timer phases and their stored texts in one table, from which writing, parsing and
 * listing all draw, so the three cannot disagree.
 */
#include "TimerPhase.h"

#include "EnumTable.h"

namespace ombrel {

namespace {

constexpr detail::EnumTable<TimerPhase, 3> kTimerPhases{{{
    {TimerPhase::ready, "ready"},
    {TimerPhase::running, "running"},
    {TimerPhase::paused, "paused"},
}}};
// Stops the build if the table's order check fails.
static_assert(kTimerPhases.inDeclaredOrder());

} // namespace

std::string_view rawValue(TimerPhase phase)
{
    return kTimerPhases.raw(phase);
}

std::optional<TimerPhase> timerPhaseFromRaw(std::string_view raw)
{
    return kTimerPhases.parse(raw);
}

const std::array<TimerPhase, 3> &allTimerPhases()
{
    static constexpr std::array<TimerPhase, 3> kAll = kTimerPhases.cases();
    return kAll;
}

} // namespace ombrel
