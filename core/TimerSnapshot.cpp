/*
 * Writes the timer's state to JSON and reads it back, storing the next kind as text. The session
 * key is left out when no session is in progress.
 */
#include "TimerSnapshot.h"

namespace ombrel {

Json TimerSnapshot::toJson() const
{
    Json j = Json::object();
    if (session)
        j["session"] = session->toJson();
    j["completedFocusCount"] = completedFocusCount;
    j["nextKind"] = std::string(rawValue(nextKind));
    return j;
}

TimerSnapshot TimerSnapshot::fromJson(const Json &j)
{
    json::object(j, "snapshot");
    TimerSnapshot snapshot;
    // A null pointer here leaves `session` empty, matching what toJson writes without a session.
    if (const Json *s = json::optional(j, "session"))
        snapshot.session = FocusSession::fromJson(*s);
    snapshot.completedFocusCount = json::requiredInt64(j, "completedFocusCount");
    snapshot.nextKind =
        json::toEnum<SessionKind>(json::required(j, "nextKind"), "nextKind", sessionKindFromRaw);
    return snapshot;
}

} // namespace ombrel
