// Another device's metrics, as a sync snapshot brings them: any text is refused with one
// DecodingError or decodes to spans whose dates all have a four-digit year. Such a value encodes
// again and comes back within the millisecond coding's rounding, and combining it with the local
// metrics over any range gives sorted, separate spans inside that range.
#include "FuzzSupport.h"

#include "DeviceMetrics.h"

#include <cmath>
#include <vector>

using namespace ombrel;

namespace {

// One unit in the last place of the 1970-based value, the most the coding may move a date.
bool closeEnough(Date a, Date b)
{
    double unix = std::fabs(a + kSecondsFrom1970To2001);
    double ulp = std::nextafter(unix, INFINITY) - unix;
    return std::fabs(a - b) <= 2 * ulp;
}

void requireClose(const std::vector<TimeSpan> &a, const std::vector<TimeSpan> &b)
{
    fuzz::require(a.size() == b.size(), "the coding keeps every span");
    for (std::size_t i = 0; i < a.size(); ++i)
        fuzz::require(closeEnough(a[i].start, b[i].start) && closeEnough(a[i].end, b[i].end),
                      "the coding moves a date by at most its rounding");
}

void requireFit(const std::vector<TimeSpan> &spans, const DateInterval &range)
{
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const TimeSpan &s = spans[i];
        fuzz::require(s.start < s.end, "a combined span has length");
        fuzz::require(s.start >= range.start && s.end <= range.end,
                      "a combined span lies inside the range");
        if (i > 0)
            fuzz::require(spans[i - 1].end < s.start, "combined spans are sorted and apart");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytes(data, size));
    double rangeStart = input.take<double>();
    double rangeLength = input.take<double>();
    DeviceMetrics peer;
    try {
        peer = DeviceMetrics::fromJson(json::parse(input.rest()));
    } catch (const DecodingError &) {
        return 0;
    }
    DeviceMetrics again;
    try {
        again = DeviceMetrics::fromJson(json::parse(json::dump(peer.toJson())));
    } catch (const Error &e) {
        fuzz::violated("decoded metrics encode and decode again", e.what());
    }
    requireClose(peer.active, again.active);
    requireClose(peer.focus, again.focus);
    // In the stored coding every date comes back bit for bit.
    auto seconds = json::DateCoding::secondsSince2001;
    fuzz::require(DeviceMetrics::fromJson(json::parse(json::dump(peer.toJson(seconds))), seconds) ==
                      peer,
                  "metrics in seconds decode back equal");

    DeviceMetrics local({TimeSpan(0, 3600)}, {TimeSpan(600, 1200)});
    DateInterval range(rangeStart, rangeStart + rangeLength);
    DeviceMetrics all = DeviceMetrics::combined({local, peer}, range);
    if (!std::isfinite(range.start) || !std::isfinite(range.end)) {
        fuzz::require(all.active.empty() && all.focus.empty(),
                      "a non-finite range combines to nothing");
        return 0;
    }
    requireFit(all.active, range);
    requireFit(all.focus, range);
    fuzz::require(all.activeSeconds() <= range.duration() && all.focusSeconds() <= range.duration(),
                  "combined time never exceeds the range");
    return 0;
}
