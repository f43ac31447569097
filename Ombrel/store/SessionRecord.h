#pragma once

#include "Date.h"
#include "FocusSession.h"
#include "Uuid.h"

#include <string>

namespace ombrel {

// One timed session as the history store holds it: the whole session as JSON, plus the
// fields that the store looks records up by.
struct SessionRecord
{
    Uuid id;             // the session's id; unique in the store
    Date startedAt = 0;  // written when the record is made and kept when the payload is rewritten
    std::string payload; // the session's JSON text
    // The payload's end, or infinity while the session is open; rewritten with the payload, so
    // that a query can skip the sessions that ended before its windows without decoding them.
    Date endedAt = 0;

    SessionRecord() = default;
    // Throws the EncodingError when the session cannot be written (a date that is not finite).
    explicit SessionRecord(const FocusSession &session);
};

} // namespace ombrel
