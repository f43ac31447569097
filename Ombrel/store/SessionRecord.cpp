#include "SessionRecord.h"

#include "Json.h"

namespace ombrel {

SessionRecord::SessionRecord(const FocusSession &session)
    : id(session.id)
    , startedAt(session.startedAt)
    , payload(json::dump(session.toJson()))
{}

} // namespace ombrel
