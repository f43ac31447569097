#include "SpanSweep.h"

#include <algorithm>

namespace ombrel::sweep {

namespace {

// The first span that ends after `d`.
std::span<const TimeSpan>::iterator firstEndingAfter(std::span<const TimeSpan> spans, Date d)
{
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
        if (i->end < j->end)
            ++i;
        else
            ++j;
    }
}

} // namespace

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
