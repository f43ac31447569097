#pragma once

#include "model/AppModel.h"

namespace ombrel {

// What AppModel holds that no view reads: the inner state its tests and benchmarks look at.
// A view of one model, which must outlive it; reads only.
class AppModelDiagnostics
{
public:
    explicit AppModelDiagnostics(const AppModel &model)
        : m_model(model)
    {}

    [[nodiscard]] bool preferencesLoaded() const { return m_model.m_preferencesLoaded; }
    [[nodiscard]] bool needsRecovery() const { return m_model.m_needsRecovery; }
    [[nodiscard]] bool hasStore() const { return m_model.m_store != nullptr; }
    [[nodiscard]] bool heartbeatScheduled() const { return m_model.m_heartbeatScheduled; }
    [[nodiscard]] bool observersInstalled() const { return m_model.m_observersInstalled; }
    [[nodiscard]] bool isSleeping() const { return m_model.m_isSleeping; }
    [[nodiscard]] bool isSessionActive() const { return m_model.m_isSessionActive; }
    // The intervals not yet written to the store.
    [[nodiscard]] const std::vector<ActivityInterval> &unsavedActivity() const
    {
        return m_model.m_monitor.intervals();
    }
    [[nodiscard]] const std::vector<FocusSession> &pendingSessions() const
    {
        return m_model.m_pendingSessions;
    }
    [[nodiscard]] Date lastCheckpoint() const { return m_model.m_lastCheckpoint; }
    // The store's upkeep is running on its worker; its result has not come back yet.
    [[nodiscard]] bool upkeepRunning() const { return m_model.m_upkeep->running(); }
    [[nodiscard]] const BrowserCapture &capture() const { return m_model.m_browser->capture(); }

private:
    const AppModel &m_model;
};

} // namespace ombrel
