#pragma once

#include <functional>

class QObject;

namespace ombrel::platform {

// Deferred work on the GUI thread's event loop. Every job belongs to a context object and is
// dropped unrun when that object is destroyed, so a job never touches a model that is gone.
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    // Runs `job` once, `seconds` from now, on the context's thread.
    virtual void after(double seconds, QObject *context, std::function<void()> job) = 0;
    // Runs `job` every `seconds` from now on, for as long as the context lives.
    virtual void every(double seconds, QObject *context, std::function<void()> job) = 0;
};

} // namespace ombrel::platform
