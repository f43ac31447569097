#pragma once

#include "platform/Scheduler.h"
#include "platform/Uptime.h"
#include "platform/WallClock.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace ombrel::test {

// A wall clock that shows what the test sets.
class FakeWallClock final : public platform::WallClock
{
public:
    Date value = 0;
    [[nodiscard]] Date now() const override { return value; }
};

// An uptime that advances only when the test says.
class FakeUptime final : public platform::Uptime
{
public:
    double value = 1000.0;
    [[nodiscard]] double seconds() const override { return value; }
};

// Jobs that run only when the test advances the scheduler's own time, in the order they fall
// due. A job whose context is gone is dropped, as Qt's timers drop theirs.
class FakeScheduler final : public platform::Scheduler
{
public:
    struct Job
    {
        double due = 0;
        std::optional<double> interval; // repeating jobs
        QPointer<QObject> context;
        std::function<void()> run;
        std::uint64_t order = 0;
    };

    double time = 0;
    std::vector<Job> jobs;

    void after(double seconds, QObject *context, std::function<void()> job) override
    {
        jobs.push_back({time + seconds, std::nullopt, context, std::move(job), m_next++});
    }
    void every(double seconds, QObject *context, std::function<void()> job) override
    {
        jobs.push_back({time + seconds, seconds, context, std::move(job), m_next++});
    }

    [[nodiscard]] std::size_t repeatingJobs(double interval) const
    {
        return static_cast<std::size_t>(std::count_if(jobs.begin(), jobs.end(), [&](const Job &j) {
            return j.context && j.interval == interval;
        }));
    }
    [[nodiscard]] std::size_t pendingOnce() const
    {
        return static_cast<std::size_t>(std::count_if(
            jobs.begin(), jobs.end(), [](const Job &j) { return j.context && !j.interval; }));
    }

    // Runs every job due up to time + seconds, each at its own due time, then stops there.
    // `onEach` is told each job's due time first, so clocks can be moved along.
    void advance(double seconds, const std::function<void(double)> &onEach = {})
    {
        const double end = time + seconds;
        for (;;) {
            std::erase_if(jobs, [](const Job &j) { return !j.context; });
            auto next = std::min_element(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) {
                return a.due < b.due || (a.due == b.due && a.order < b.order);
            });
            if (next == jobs.end() || next->due > end)
                break;
            time = next->due;
            if (onEach)
                onEach(time);
            std::function<void()> run = next->run;
            if (next->interval) {
                next->due += *next->interval;
            } else {
                jobs.erase(next);
            }
            run();
        }
        time = end;
        if (onEach)
            onEach(time);
    }

private:
    std::uint64_t m_next = 0;
};

} // namespace ombrel::test
