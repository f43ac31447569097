#pragma once

#include "platform/CalendarSource.h"

namespace ombrel::platform {

// The system time zone (as Qt reads it) with the first weekday of the user's locale.
class CalendarSystem final : public CalendarSource
{
public:
    [[nodiscard]] Calendar calendar() const override;
};

} // namespace ombrel::platform
