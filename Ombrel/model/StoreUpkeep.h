#pragma once

#include "Date.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace ombrel {

class HistoryStore;
namespace platform {
class Scheduler;
}

// The history store's upkeep, on a worker of its own: folding the write-ahead log into the file
// and checking the whole file. Runs between two checkpoints; the worker only ever calls the
// store's thread-safe checks, and its result comes back through the event loop. Lives on the
// GUI thread.
class StoreUpkeep : public QObject
{
public:
    // The upkeep starts this long after a checkpoint. The log is folded at most this often
    // while the user is at work, or while idle; the whole file is checked after an unclean end
    // and then daily.
    static constexpr double kDelay = 5.0;
    static constexpr double kFoldInterval = 300.0;
    static constexpr double kIdleFoldInterval = 60.0;
    static constexpr double kIntegrityInterval = 86400.0;

    // What the upkeep asks of its owner.
    struct Owner
    {
        // The wall-clock date now.
        std::function<Date()> now;
        // The user has been idle past the idle limit.
        std::function<bool()> away;
        // The store may be worked on now (there is one, and it is not in a failed state).
        std::function<bool()> ready;
        // The check found the file damaged: the store refuses every write from now on.
        std::function<void(const std::string &failure)> damaged;
    };

    StoreUpkeep(platform::Scheduler &scheduler, Owner owner, QObject *parent = nullptr);
    ~StoreUpkeep() override;

    // A store was just opened at `opened`: a file left open by a run that crashed is checked
    // once, and the daily check and the folds of the log count from then. The store must
    // outlive the upkeep, or the next reset.
    void reset(const HistoryStore &store, Date opened);
    // After a checkpoint at `date`: schedules the upkeep when some is due.
    void plan(Date date);
    // Starts what is due (the integrity check first) on the worker, unless it is busy.
    void begin();
    // Waits for the worker: the store must outlive what it runs.
    void join();

    // The worker is running; its result has not come back yet.
    [[nodiscard]] bool running() const { return m_running; }

private:
    void finished(bool integrityCheck,
                  Date started,
                  const std::optional<std::string> &failure,
                  bool damaged);

    platform::Scheduler &m_scheduler;
    Owner m_owner;
    const HistoryStore *m_store = nullptr;
    std::thread m_thread;
    bool m_running = false;
    bool m_scheduled = false;
    bool m_integrityDue = false;
    Date m_lastIntegrityCheck = 0;
    Date m_lastFold = 0;
    bool m_logWritten = false;
};

} // namespace ombrel
