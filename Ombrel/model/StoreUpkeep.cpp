#include "model/StoreUpkeep.h"

#include "model/WallClockWait.h"
#include "platform/Scheduler.h"
#include "store/HistoryStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <exception>
#include <utility>

namespace ombrel {

StoreUpkeep::StoreUpkeep(platform::Scheduler &scheduler, Owner owner, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_owner(std::move(owner))
{}

StoreUpkeep::~StoreUpkeep()
{
    join();
}

void StoreUpkeep::reset(const HistoryStore &store, Date opened)
{
    join();
    m_store = &store;
    m_integrityDue = store.previousRunEndedUncleanly();
    m_lastIntegrityCheck = opened;
    m_lastFold = opened;
}

void StoreUpkeep::plan(Date date)
{
    m_logWritten = true;
    if (m_scheduled || m_running)
        return;
    if (waited(date, m_lastIntegrityCheck, kIntegrityInterval))
        m_integrityDue = true;
    const bool foldDue =
        waited(date, m_lastFold, m_owner.away() ? kIdleFoldInterval : kFoldInterval);
    if (!m_integrityDue && !foldDue)
        return;
    m_scheduled = true;
    m_scheduler.after(kDelay, this, [this] {
        m_scheduled = false;
        begin();
    });
}

void StoreUpkeep::begin()
{
    if (!m_store || !m_owner.ready() || m_running)
        return;
    const bool integrityCheck = m_integrityDue;
    if (!integrityCheck && !m_logWritten)
        return;
    join();
    m_running = true;
    if (!integrityCheck)
        m_logWritten = false;
    const Date started = m_owner.now();
    const HistoryStore *store = m_store;
    QPointer<StoreUpkeep> self(this);
    m_thread = std::thread([store, self, integrityCheck, started] {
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
        // The upkeep joins this thread before its store goes, so the store is still there; the
        // upkeep itself may be gone by the time the result arrives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, integrityCheck, started, failure = std::move(failure), damaged] {
                if (self)
                    self->finished(integrityCheck, started, failure, damaged);
            },
            Qt::QueuedConnection);
    });
}

void StoreUpkeep::finished(bool integrityCheck,
                           Date started,
                           const std::optional<std::string> &failure,
                           bool damaged)
{
    join();
    m_running = false;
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
    if (damaged && failure)
        m_owner.damaged(*failure);
}

void StoreUpkeep::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ombrel
