#pragma once

#include "ActivityRecord.h"
#include "FocusSession.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::stored {

// The compact binary forms in which the history store keeps a session and the open activity:
// read back with a few copies, far cheaper than the JSON of the same values. Numbers are the
// exact bits of each double, little-endian, so every date comes back exactly. A form that is cut
// short, runs on or holds an unknown value throws the DecodingError.

[[nodiscard]] std::string encodeSession(const FocusSession &session);
[[nodiscard]] FocusSession decodeSession(std::string_view bytes);

// The records in list order; their provisional flags are not kept (all are open).
[[nodiscard]] std::string encodeOpenActivity(const std::vector<ActivityRecord> &records);
[[nodiscard]] std::vector<ActivityRecord> decodeOpenActivity(std::string_view bytes);

// What the store keeps about its own history to bound its queries, updated with every write.
struct Bounds
{
    // The sequence number the next activity record gets: records with equal starts are read in
    // the order of these numbers, the order in which they were first written.
    std::int64_t nextSequence = 1;
    // At least the longest span of any activity record, and the longest time from any finished
    // session's start to its end: a window query reaches back by these.
    double longestActivity = 0;
    double longestSession = 0;

    bool operator==(const Bounds &) const = default;
};

[[nodiscard]] std::string encodeBounds(const Bounds &bounds);
[[nodiscard]] Bounds decodeBounds(std::string_view bytes);

} // namespace ombrel::stored
