#pragma once

#include "ActivityInterval.h"
#include "Date.h"
#include "Uuid.h"

#include <optional>
#include <string>

namespace ombrel {

// One attributed stretch of front time as the history store holds it.
struct ActivityRecord
{
    Uuid id; // the identifier of the interval it stands for; unique in the store
    std::string bundleID;
    std::string appName;
    std::optional<std::string> domain; // none for applications without a website
    Date start = 0;
    Date end = 0;
    // True while the interval was still open at the last checkpoint; such records are replaced
    // at every checkpoint and settled by recovery.
    bool provisional = false;

    ActivityRecord() = default;
    ActivityRecord(const ActivityInterval &interval, bool provisional);

    // The interval it stands for; an end earlier than the start reads as an empty span.
    [[nodiscard]] ActivityInterval interval() const;

    bool operator==(const ActivityRecord &) const = default;
};

} // namespace ombrel
