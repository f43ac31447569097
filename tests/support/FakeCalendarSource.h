#pragma once

#include "platform/CalendarSource.h"

namespace ombrel::test {

// A fixed calendar: UTC with weeks from Monday unless the test picks another.
class FakeCalendarSource final : public platform::CalendarSource
{
public:
    Calendar value = Calendar::utc(2);
    [[nodiscard]] Calendar calendar() const override { return value; }
};

} // namespace ombrel::test
