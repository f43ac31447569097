/*
 * Merges spans into a sorted, disjoint list and measures such lists against each other or against
 * a range. unionOf accepts spans in any order; the other functions expect lists of the kind it
 * returns and do not check them. Both the bisection and the two-list walk rely on starts and ends
 * rising together.
 */
#include "SpanSweep.h"

#include <algorithm>

namespace ombrel::sweep {

namespace {

// The first span that ends after `d`.
std::span<const TimeSpan>::iterator firstEndingAfter(std::span<const TimeSpan> spans, Date d)
{
    // Bisection needs the spans with end <= d to come before all others. A span ending exactly at
    // d is skipped, as it shares no time with what follows.
    return std::partition_point(
        spans.begin(), spans.end(), [d](const TimeSpan &s) { return s.end <= d; });
}

template<typename Visit>
void walkOverlaps(std::span<const TimeSpan> a, std::span<const TimeSpan> b, Visit visit)
{
    if (a.empty() || b.empty())
        return;
    // Skip what ends before the other list begins: a short list against a long one costs
    // little more than the short one.
    auto i = firstEndingAfter(a, b.front().start);
    auto j = firstEndingAfter(b, a.front().start);
    while (i != a.end() && j != b.end()) {
        Date lo = std::max(i->start, j->start);
        Date hi = std::min(i->end, j->end);
        if (hi > lo)
            visit(lo, hi);
        // The span that ends first cannot meet anything later in the other list, so it is the one
        // to leave. For a = [0,10] and b = [2,4], [6,12] the visits are (2,4) and (6,10).
        if (i->end < j->end)
            ++i;
        else
            ++j;
    }
}

} // namespace

std::vector<TimeSpan> unionOf(std::vector<TimeSpan> spans)
{
    // duration() is 0 for a reversed span, so those go along with the empty ones and what is left
    // runs forward.
    std::erase_if(spans, [](const TimeSpan &s) { return !(s.duration() > 0); });
    std::stable_sort(spans.begin(), spans.end(), [](const TimeSpan &a, const TimeSpan &b) {
        return a.start < b.start;
    });
    std::vector<TimeSpan> merged;
    merged.reserve(spans.size());
    for (const TimeSpan &span : spans) {
        // The <= joins spans that only touch, and the max keeps a long span from being shortened
        // by one inside it: [0,10], [2,4], [10,12] become [0,12].
        if (!merged.empty() && span.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, span.end);
        else
            merged.push_back(span);
    }
    return merged;
}

double overlapSeconds(std::span<const TimeSpan> a, std::span<const TimeSpan> b)
{
    double total = 0;
    walkOverlaps(a, b, [&](Date lo, Date hi) { total += hi - lo; });
    return total;
}

std::vector<TimeSpan> intersection(std::span<const TimeSpan> a, std::span<const TimeSpan> b)
{
    std::vector<TimeSpan> out;
    walkOverlaps(a, b, [&](Date lo, Date hi) { out.emplace_back(lo, hi); });
    return out;
}

std::vector<TimeSpan> clipped(std::span<const TimeSpan> spans, const DateInterval &range)
{
    std::vector<TimeSpan> out;
    // The start order lets the loop stop at the first span that begins at or after the range's
    // end.
    for (auto it = firstEndingAfter(spans, range.start); it != spans.end() && it->start < range.end;
         ++it) {
        if (auto part = it->clipped(range))
            out.push_back(*part);
    }
    return out;
}

double coveredSeconds(std::span<const TimeSpan> spans, const DateInterval &range)
{
    double total = 0;
    for (auto it = firstEndingAfter(spans, range.start); it != spans.end() && it->start < range.end;
         ++it) {
        if (auto part = it->clipped(range))
            total += part->duration();
    }
    return total;
}

} // namespace ombrel::sweep
