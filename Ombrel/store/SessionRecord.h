#pragma once

#include "Date.h"
#include "FocusSession.h"
#include "Uuid.h"

#include <string>

namespace ombrel {

// One timed session as the history store holds it: the whole session as JSON, plus the two
// fields that the store looks records up by.
struct SessionRecord
{
    Uuid id;             // the session's id; unique in the store
    Date startedAt = 0;  // written when the record is made and kept when the payload is rewritten
    std::string payload; // the session's JSON text

    SessionRecord() = default;
    // Throws the EncodingError when the session cannot be written (a date that is not finite).
    explicit SessionRecord(const FocusSession &session);
};

} // namespace ombrel
