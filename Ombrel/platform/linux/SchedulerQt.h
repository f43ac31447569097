#pragma once

#include "platform/Scheduler.h"

namespace ombrel::platform {

// Qt timers with millisecond precision, each a child of its context.
class SchedulerQt final : public Scheduler
{
public:
    void after(double seconds, QObject *context, std::function<void()> job) override;
    void every(double seconds, QObject *context, std::function<void()> job) override;
};

} // namespace ombrel::platform
