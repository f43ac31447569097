#include "model/AppModel.h"

#include "StoreError.h"
#include "model/WallClockWait.h"
#include "platform/Scheduler.h"
#include "store/HistoryStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace ombrel {

void AppModel::planUpkeep(Date date)
{
    m_logWritten = true;
    if (m_upkeepScheduled || m_upkeepRunning)
        return;
    if (waited(date, m_lastIntegrityCheck, kIntegrityInterval))
        m_integrityDue = true;
    const std::optional<double> idle = idleSeconds();
    const bool away = idle && *idle >= idleLimit();
    const bool foldDue = waited(date, m_lastFold, away ? kIdleFoldInterval : kFoldInterval);
    if (!m_integrityDue && !foldDue)
        return;
    m_upkeepScheduled = true;
    m_ports.scheduler->after(kUpkeepDelay, this, [this] {
        m_upkeepScheduled = false;
        beginUpkeep();
    });
}

void AppModel::beginUpkeep()
{
    if (m_preview || !m_store || m_collectionFailed || m_upkeepRunning)
        return;
    const bool integrityCheck = m_integrityDue;
    if (!integrityCheck && !m_logWritten)
        return;
    joinUpkeep();
    m_upkeepRunning = true;
    if (!integrityCheck)
        m_logWritten = false;
    const Date started = currentDate();
    const HistoryStore *store = m_store.get();
    QPointer<AppModel> self(this);
    m_upkeepThread = std::thread([store, self, integrityCheck, started] {
        std::optional<std::string> failure;
        try {
            if (integrityCheck)
                store->verifyIntegrity();
            else
                store->foldLog();
        } catch (const std::exception &error) {
            failure = error.what();
        }
        const bool damaged = store->foundDamaged();
        // The model joins this thread before its store goes, so the store is still there; the
        // model itself may be gone by the time the result arrives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, integrityCheck, started, failure = std::move(failure), damaged] {
                if (self)
                    self->upkeepFinished(integrityCheck, started, failure, damaged);
            },
            Qt::QueuedConnection);
    });
}

void AppModel::upkeepFinished(bool integrityCheck,
                              Date started,
                              const std::optional<std::string> &failure,
                              bool damaged)
{
    joinUpkeep();
    m_upkeepRunning = false;
    if (integrityCheck) {
        // Only a file that could not be read through for now is checked again; a sound or a
        // damaged one is not.
        if (!failure || damaged) {
            m_integrityDue = false;
            m_lastIntegrityCheck = started;
        }
    } else {
        m_lastFold = started;
        // Folded or not, the log holds this run's writes safely; a later fold tries again.
        if (failure)
            m_logWritten = true;
    }
    // The store refuses every write from now on; the user learns why, as for any failure.
    if (damaged && !m_collectionFailed && failure)
        handleStorageFailure(StoreError(*failure), StorageTask::checkHistory);
}

void AppModel::joinUpkeep()
{
    if (m_upkeepThread.joinable())
        m_upkeepThread.join();
}

} // namespace ombrel
