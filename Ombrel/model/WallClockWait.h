#pragma once

#include "Date.h"

namespace ombrel {

// Used by the model's own files only. A wall-clock wait is over when enough time passed, or when
// the clock was set back past its start: otherwise a clock stepped back by hours would hold the
// work back for as long.
[[nodiscard]] inline bool waited(Date now, Date since, double interval)
{
    const double passed = now - since;
    return passed >= interval || passed < 0;
}

} // namespace ombrel
