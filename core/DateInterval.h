#pragma once

#include "Date.h"

namespace ombrel {

// A closed-open stretch of time [start, end). Built by the calendar and the report code.
struct DateInterval
{
    Date start = 0;
    Date end = 0;

    DateInterval() = default;
    // The end is never before the start: an earlier end becomes the start.
    DateInterval(Date s, Date e)
        : start(s)
        , end(e < s ? s : e)
    {}

    [[nodiscard]] double duration() const { return end > start ? end - start : 0.0; }
    [[nodiscard]] bool contains(Date d) const { return d >= start && d < end; }

    bool operator==(const DateInterval &) const = default;
};

} // namespace ombrel
