#pragma once

#include "Date.h"
#include "DateInterval.h"
#include "TimeSpan.h"

#include <span>
#include <vector>

// The union of spans, and measures on sorted lists of spans that neither overlap nor touch (what
// a union gives). Each measure walks the lists once, so the cost follows the spans involved,
// never their product. Every report type builds on these rather than on one another.
namespace ombrel::sweep {

// The spans merged: those without length dropped, the rest sorted by start and joined where
// they overlap or touch. The result is sorted and its spans neither overlap nor touch.
[[nodiscard]] std::vector<TimeSpan> unionOf(std::vector<TimeSpan> spans);

// The total length of the time covered by both lists.
[[nodiscard]] double overlapSeconds(std::span<const TimeSpan> a, std::span<const TimeSpan> b);

// The time covered by both lists, as a list of the same kind.
[[nodiscard]] std::vector<TimeSpan> intersection(std::span<const TimeSpan> a,
                                                 std::span<const TimeSpan> b);

// The spans that reach into `range`, cut to it.
[[nodiscard]] std::vector<TimeSpan> clipped(std::span<const TimeSpan> spans,
                                            const DateInterval &range);

// The total length of the part of the spans inside `range`; finds its place by bisection.
[[nodiscard]] double coveredSeconds(std::span<const TimeSpan> spans, const DateInterval &range);

} // namespace ombrel::sweep
