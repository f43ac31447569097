#pragma once

#include "Date.h"

#include <array>

namespace ombrel {

class HistoryStore;

// The dozen applications of the synthetic histories, as desktop-entry ids.
extern const std::array<const char *, 12> kSyntheticApplications;

// Writes a synthetic year of history into `store`: for each of the 365 days before `end`, a day
// starting that many whole days earlier, filled with 400 short intervals of a dozen applications
// (146,000 in the year) and eleven focus sessions half an hour apart. With `withSites`, the
// browser's intervals carry one of fifty websites. The same seed gives the same year every time.
void writeSyntheticYear(HistoryStore &store, Date end, bool withSites);

} // namespace ombrel
