#pragma once

#include "Date.h"

namespace ombrel::platform {

// The wall clock: the date that stamps what is stored and shown. It may jump (by hand, by
// time synchronisation); whatever measures a duration reads Uptime instead.
class WallClock
{
public:
    virtual ~WallClock() = default;

    // The current date, in seconds since 2001-01-01 00:00:00 UTC.
    [[nodiscard]] virtual Date now() const = 0;
};

} // namespace ombrel::platform
