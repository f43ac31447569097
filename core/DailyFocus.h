#pragma once

#include "Calendar.h"
#include "Date.h"
#include "DateInterval.h"
#include "FocusSession.h"

#include <optional>
#include <span>

namespace ombrel {

// Today's focus so far against the user's daily reference.
class DailyFocus
{
public:
    // Measures the focus of today, from the start of now's local day in `calendar` up to now:
    // the closed segments of every focus session (completed or ended early), clipped to today,
    // with time that several segments share counted once. Breaks never count. None when
    // `reference` is below 1 (no daily reference set) or `now` is not a usable date.
    [[nodiscard]] static std::optional<DailyFocus> measure(std::span<const FocusSession> sessions,
                                                           int reference,
                                                           Date now,
                                                           const Calendar &calendar);

    // Whole minutes of focus today, cut toward zero.
    [[nodiscard]] int minutes() const { return m_minutes; }
    // The daily reference in minutes, at least 1.
    [[nodiscard]] int reference() const { return m_reference; }
    [[nodiscard]] bool reached() const { return m_minutes >= m_reference; }

    bool operator==(const DailyFocus &) const = default;

private:
    DailyFocus(int minutes, int reference)
        : m_minutes(minutes)
        , m_reference(reference)
    {}

    int m_minutes;
    int m_reference;
};

} // namespace ombrel
