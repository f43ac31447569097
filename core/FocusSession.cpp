/*
 * Holds a session's running time as segments, sums or merges them, and stores the whole record as
 * JSON. elapsed() looks at one session alone, while runningFocus() gathers clipped segments from
 * many sessions through appendSegmentsIn() and merges them at the end. Daily focus and the device
 * metrics both build on that merged list.
 */
#include "FocusSession.h"

#include "SpanSweep.h"

namespace ombrel {

FocusSession::FocusSession(Uuid id_,
                           SessionKind kind_,
                           Date startedAt_,
                           double plannedDuration_,
                           std::vector<TimeSpan> segments_,
                           std::optional<Date> endedAt_,
                           bool completed_,
                           std::optional<FocusProfile> profile_)
    : id(id_)
    , kind(kind_)
    , startedAt(startedAt_)
    , endedAt(endedAt_)
    , plannedDuration(plannedDuration_)
    , segments(std::move(segments_))
    , completed(completed_)
    , profile(std::move(profile_))
{}

double FocusSession::elapsed() const
{
    // A plain sum without merging: segments 0-60 and 30-90 would give 120 seconds here.
    return totalDuration(segments);
}

void FocusSession::appendSegmentsIn(const DateInterval &range, std::vector<TimeSpan> &to) const
{
    for (const TimeSpan &segment : segments)
        if (auto part = segment.clipped(range))
            to.push_back(*part);
}

std::vector<TimeSpan> FocusSession::runningFocus(std::span<const FocusSession> sessions,
                                                 const DateInterval &range)
{
    std::vector<TimeSpan> running;
    for (const FocusSession &session : sessions)
        if (session.kind == SessionKind::focus)
            session.appendSegmentsIn(range, running);
    // Merging comes after all sessions are gathered, so time shared between sessions counts once.
    // Segments 0-600 and 300-900 in a range of 100-800 are cut to 100-600 and 300-800, then merged
    // to 100-800: 700 seconds, not 1000.
    return sweep::unionOf(std::move(running));
}

Json FocusSession::toJson() const
{
    Json j = Json::object();
    j["id"] = json::uuid(id);
    j["kind"] = std::string(rawValue(kind));
    // Uses the default coding, seconds since 2001, so the date reads back as the same double and
    // equality holds.
    j["startedAt"] = json::date(startedAt, "startedAt");
    // An open session gets no "endedAt" key at all. Decoding treats a missing key and a null
    // alike.
    if (endedAt)
        j["endedAt"] = json::date(*endedAt, "endedAt");
    j["plannedDuration"] = json::number(plannedDuration, "plannedDuration");
    Json list = Json::array();
    for (const TimeSpan &segment : segments)
        list.push_back(segment.toJson());
    j["segments"] = std::move(list);
    j["completed"] = completed;
    if (profile)
        j["profile"] = profile->toJson();
    return j;
}

FocusSession FocusSession::fromJson(const Json &j)
{
    json::object(j, "session");
    FocusSession s;
    s.id = json::requiredUuid(j, "id");
    // An unknown kind fails the whole record instead of falling back to focus, which would count a
    // break as focus time.
    s.kind = json::toEnum<SessionKind>(json::required(j, "kind"), "kind", sessionKindFromRaw);
    s.startedAt = json::requiredDate(j, "startedAt");
    if (const Json *e = json::optional(j, "endedAt"))
        s.endedAt = json::toDate(*e, "endedAt");
    s.plannedDuration = json::requiredDouble(j, "plannedDuration");
    for (const Json &segment : json::array(json::required(j, "segments"), "segments"))
        s.segments.push_back(TimeSpan::fromJson(segment));
    s.completed = json::requiredBool(j, "completed");
    if (const Json *p = json::optional(j, "profile"))
        s.profile = FocusProfile::fromJson(*p);
    return s;
}

} // namespace ombrel
