#pragma once

#include "Date.h"
#include "DateInterval.h"
#include "Json.h"

#include <optional>
#include <span>

namespace ombrel {

// A stretch of wall-clock time.
struct TimeSpan
{
    Date start = 0;
    Date end = 0;

    TimeSpan() = default;
    // Keeps the start; an end earlier than the start becomes the start (the dates never swap).
    TimeSpan(Date s, Date e)
        : start(s)
        , end(e < s ? s : e)
    {}

    // end - start, never negative (decoded or directly set dates may be reversed).
    [[nodiscard]] double duration() const { return end > start ? end - start : 0.0; }

    // The part inside `interval`, or none when at most an instant is left.
    [[nodiscard]] std::optional<TimeSpan> clipped(const DateInterval &interval) const;

    [[nodiscard]] DateInterval interval() const { return DateInterval(start, end); }

    bool operator==(const TimeSpan &) const = default;

    [[nodiscard]] Json toJson(json::DateCoding coding = json::DateCoding::secondsSince2001) const;
    // Takes the dates as stored: no reordering, no clamping.
    [[nodiscard]] static TimeSpan
    fromJson(const Json &json, json::DateCoding coding = json::DateCoding::secondsSince2001);
};

// The durations of the spans added up in list order: time that several spans share counts once
// for each of them.
[[nodiscard]] double totalDuration(std::span<const TimeSpan> spans);

} // namespace ombrel
