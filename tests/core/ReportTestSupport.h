/*
 * Supplies report tests with short builders for their input records, and lets GoogleTest print
 * report values as numbers when an expectation fails. The PrintTo overloads live in the same
 * namespace as the types they print, because GoogleTest finds them by argument-dependent lookup.
 * The builders fill in the fields a test rarely cares about. Those that create a record with an id
 * draw a random one, so two calls with equal arguments still give records with different ids.
 */
#pragma once

#include "ActivityInterval.h"
#include "Date.h"
#include "DateInterval.h"
#include "FocusProfile.h"
#include "FocusSession.h"
#include "MetricsReport.h"
#include "ProfileMetric.h"
#include "TrackingRule.h"

#include "CivilTime.h"

#include <date/date.h>
#include <date/tz.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ombrel {

// Readable failure messages.
inline void PrintTo(const UsageRow &row, std::ostream *os)
{
    *os << "{" << row.id << ", " << row.name << ", " << row.seconds << "}";
}
inline void PrintTo(const ProfileMetric &m, std::ostream *os)
{
    *os << "{" << m.id << ", " << m.name << ", timer " << m.timerSeconds << ", active "
        << m.activeFocusSeconds << ", completed " << m.completedPomodoros << "}";
}
inline void PrintTo(const MetricsReport &r, std::ostream *os)
{
    *os << "{screen " << r.screenSeconds << ", focus " << r.focusSeconds << ", completed "
        << r.completedPomodoros << ", " << r.apps.size() << " apps, " << r.sites.size()
        << " sites, " << r.categories.size() << " categories}";
}

} // namespace ombrel

namespace ombrel::test {

inline constexpr double kHour = 3600;
inline constexpr double kDay = 86400;

// Builders for report fixtures.
inline ActivityIdentity app(const std::string &name)
{
    // The name goes into the identifier with its case kept, so "Editor" gives
    // "com.example.Editor".
    return {"com.example." + name, name, std::nullopt};
}
inline ActivityIdentity browserAt(const std::string &domain)
{
    return {"org.example.Browser", "Browser", domain};
}
inline ActivityInterval interval(const ActivityIdentity &identity, Date start, Date end)
{
    return {Uuid::random(), identity, TimeSpan(start, end)};
}
inline FocusProfile profile(const std::string &name)
{
    return {Uuid::random(), name, TimerConfiguration()};
}
// A session of `kind` that ran through `segments`; ended (at the last segment's end, unless
// given) unless `open`.
inline FocusSession session(SessionKind kind,
                            std::vector<TimeSpan> segments,
                            bool completed,
                            std::optional<FocusProfile> withProfile = std::nullopt,
                            std::optional<Date> endedAt = std::nullopt,
                            bool open = false)
{
    // Read before the segments are moved into the session below. A session without segments starts
    // at 0.
    Date start = segments.empty() ? 0 : segments.front().start;
    // Segments 0–600 and 700–1000 give an end of 1000. Without segments there is nothing to derive
    // an end from, so endedAt stays empty even when `open` is false.
    if (!endedAt && !open && !segments.empty())
        endedAt = segments.back().end;
    // `open` wins over an end passed by the caller.
    if (open)
        endedAt = std::nullopt;
    // The planned length is 1500 seconds whatever the kind, so a break built here carries it too.
    return FocusSession(Uuid::random(),
                        kind,
                        start,
                        1500,
                        std::move(segments),
                        endedAt,
                        completed,
                        std::move(withProfile));
}
inline FocusSession focusSession(std::vector<TimeSpan> segments,
                                 bool completed = true,
                                 std::optional<FocusProfile> withProfile = std::nullopt)
{
    return session(SessionKind::focus, std::move(segments), completed, std::move(withProfile));
}
inline TrackingRule
appRule(const std::string &bundleID, ActivityCategory category, bool excluded = false)
{
    return TrackingRule(Uuid::random(), TrackingRule::Kind::app, bundleID, category, excluded);
}
inline TrackingRule
siteRule(const std::string &domain, ActivityCategory category, bool excluded = false)
{
    return TrackingRule(Uuid::random(), TrackingRule::Kind::domain, domain, category, excluded);
}

} // namespace ombrel::test
