#pragma once

#include "TimerProvider.h"

#include <optional>

namespace ombrel {

// Which entry of a timeline is on show at a moment, and when the next one is due. Worked out
// from the wall clock each time, so a suspend or a clock change never leaves a stale entry up.
class WidgetSchedule
{
public:
    WidgetSchedule() = default;
    explicit WidgetSchedule(TimerTimeline timeline);

    [[nodiscard]] bool isEmpty() const { return m_timeline.entries.empty(); }
    // The latest entry whose date is not after `now`; the first one while all are still ahead.
    [[nodiscard]] const TimerEntry *entryAt(Date now) const;
    // The date of the first entry after `now`, if any.
    [[nodiscard]] std::optional<Date> nextChange(Date now) const;

private:
    TimerTimeline m_timeline;
};

} // namespace ombrel
