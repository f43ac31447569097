/*
 * Builds the stored row from a session: the JSON payload plus lookup fields, with infinity as an
 * open session's end.
 */
#include "SessionRecord.h"

#include "Json.h"

#include <limits>

namespace ombrel {

SessionRecord::SessionRecord(const FocusSession &session)
    : id(session.id)
    , startedAt(session.startedAt)
    , payload(json::dump(session.toJson()))
    , endedAt(session.endedAt.value_or(std::numeric_limits<Date>::infinity()))
{}

} // namespace ombrel
