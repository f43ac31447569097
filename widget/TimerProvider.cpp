/*
 * Turns the shared timer state into the dated entries a host shows. A live request reads the state
 * file through current(), stamps the result with the present time, and timeline() then repeats
 * that one state at later dates up to its deadline. State that is missing or not finite becomes an
 * entry without state, not an error.
 */
#include "TimerProvider.h"

#include <chrono>
#include <cmath>

namespace ombrel {

namespace {

// Numbers the application never writes. A deadline of infinity would make the timeline endless,
// and the face has no use for them either, so such a file counts as no state.
bool allFinite(const TimerDisplay &state)
{
    return std::isfinite(state.duration) && std::isfinite(state.remaining) &&
           (!state.deadline || std::isfinite(*state.deadline));
}

} // namespace

Date dateNow()
{
    const auto since1970 =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    // The system clock counts from 1970 and a Date from 2001, so the difference is taken off here.
    return since1970.count() - kSecondsFrom1970To2001;
}

TimerDisplay TimerProvider::sample()
{
    return TimerDisplay{"Focus", 1500, 900, std::nullopt, false, std::nullopt};
}

TimerEntry TimerProvider::placeholder() const
{
    return TimerEntry{dateNow(), sample()};
}

void TimerProvider::getSnapshot(const WidgetContext &context,
                                const std::function<void(const TimerEntry &)> &completion) const
{
    completion(context.isPreview ? TimerEntry{dateNow(), sample()} : current());
}

void TimerProvider::getTimeline(const WidgetContext &,
                                const std::function<void(const TimerTimeline &)> &completion) const
{
    completion(timeline(current()));
}

TimerTimeline TimerProvider::timeline(const TimerEntry &first)
{
    TimerTimeline result;
    result.entries.push_back(first);
    // Written as a negated comparison so that a NaN on either side also ends here, as does a
    // deadline already reached. The finite checks are repeated because a caller can pass an entry
    // that never went through entryFrom().
    if (!first.state || !first.state->deadline || !(*first.state->deadline > first.date) ||
        !std::isfinite(*first.state->deadline) || !std::isfinite(first.date))
        return result;
    const Date deadline = *first.state->deadline;
    // The last place is kept for the deadline itself.
    for (std::size_t step = 1; result.entries.size() + 1 < kMaximumEntries; ++step) {
        // With 900 s left the steps give +300 and +600; +900 is not before the deadline, so that
        // moment is added once, below.
        const Date t = first.date + kEntrySpacing * static_cast<double>(step);
        if (!(t < deadline))
            break;
        result.entries.push_back(TimerEntry{t, first.state});
    }
    result.entries.push_back(TimerEntry{deadline, first.state});
    return result;
}

TimerEntry TimerProvider::current()
{
    return entryFrom(TimerDisplay::file(), dateNow());
}

TimerEntry TimerProvider::entryFrom(const std::optional<std::filesystem::path> &file, Date now)
{
    if (!file)
        return TimerEntry{now, std::nullopt};
    std::optional<TimerDisplay> state = TimerDisplay::read(*file);
    if (state && !allFinite(*state))
        state.reset();
    return TimerEntry{now, std::move(state)};
}

} // namespace ombrel
