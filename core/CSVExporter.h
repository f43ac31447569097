#pragma once

#include "ActivityInterval.h"
#include "FocusSession.h"
#include "TrackingRule.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

// The texts of the two comma-separated export files. Pure: no clock, no locale, no time zone.
// Lines end with CR LF, the last one too; the header line is unquoted, every other field is
// quoted and escaped; dates are ISO 8601 in UTC with whole seconds.
class CSVExporter
{
public:
    CSVExporter() = delete;

    // One row per interval that the rules do not exclude, sorted by start (equal starts keep
    // their order), each with its whole span and the category that the current rules give it.
    [[nodiscard]] static std::string activity(const std::vector<ActivityInterval> &intervals,
                                              std::span<const TrackingRule> rules);

    // One row per session of any kind, sorted by start (equal starts keep their order).
    [[nodiscard]] static std::string sessions(const std::vector<FocusSession> &sessions);

    // One field quoted, its double quotes doubled, and an apostrophe put in front when its first
    // code point could start a spreadsheet formula ("=", "+", "-", "@", tab, carriage return).
    [[nodiscard]] static std::string escape(std::string_view field);
};

} // namespace ombrel
