#pragma once

#include "BlockedApp.h"
#include "PauseGate.h"
#include "platform/WindowSystem.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace ombrel {

class AppModel;
class PausePanelHost;
class PausePanelWindow;

namespace platform {
class Scheduler;
}

// Pauses the listed applications while a focus session runs: hides them, and covers one that
// comes to the front with the pause panel until the user goes back to the session, opens the
// application anyway, or the session stops pausing. It never quits or closes an application.
// Lives on the GUI thread; everything it observes arrives through queued connections.
class AppBlocker : public QObject
{
    Q_OBJECT

public:
    static constexpr double kFadeIn = 0.28;
    static constexpr double kFadeOut = 0.24;
    // The panel is given the keyboard again this long after a cover, and after PauseGate's
    // settling time.
    static constexpr double kKeyAgain = 0.25;
    // Our own desktop-entry id, under which the desktop names our windows.
    static constexpr const char *kOwnId = "org.ombrel.Ombrel";

    // The ports must outlive the blocker; `panels` may be null (no panel is ever shown, the
    // applications are still hidden).
    AppBlocker(platform::WindowSystem &windows,
               platform::Scheduler &scheduler,
               PausePanelHost *panels,
               QObject *parent = nullptr);
    ~AppBlocker() override;

    // Starts observing `model` once per process; a preview launch (without the development
    // flag) is never started, so nothing is ever paused in it.
    void start(AppModel &model);
    [[nodiscard]] bool isStarted() const { return !m_model.isNull(); }
    [[nodiscard]] AppModel *model() const { return m_model.data(); }

    // The application the panel covers; set from the cover until the panel's fade-out is over.
    [[nodiscard]] const std::optional<BlockedApp> &covered() const { return m_covered; }
    [[nodiscard]] bool isPanelOpen() const { return m_panel != nullptr; }
    [[nodiscard]] const PauseGate &gate() const { return m_gate; }

    // The way back to the session: ends the cover, hides the listed applications again and
    // stays quiet for the settling time, since hiding takes a moment to show.
    void resume();
    // The way on: pauses the session, ends the cover and brings the covered application back.
    void openAnyway();

Q_SIGNALS:
    void coveredChanged();

private:
    void applicationActivated();
    void evaluate(const std::optional<platform::RunningApplication> &application);
    void blockListChanged(const std::vector<BlockedApp> &list);
    void observeBlockList();
    void tick();
    void hideBlockedApps();
    void showPanel(const BlockedApp &app);
    void keepPanelKey();
    void fadeOut();
    void setCovered(std::optional<BlockedApp> app);
    [[nodiscard]] bool isOwnProcess(const platform::RunningApplication &application) const;

    platform::WindowSystem &m_windows;
    platform::Scheduler &m_scheduler;
    PausePanelHost *m_panels;
    std::optional<BlockedApp> m_covered;
    PauseGate m_gate;
    std::unique_ptr<PausePanelWindow> m_panel;
    // Panels fading out, each closed by its own timer.
    std::vector<std::unique_ptr<PausePanelWindow>> m_fading;
    QPointer<AppModel> m_model;
    double m_quietUntil = 0;
    std::optional<std::vector<BlockedApp>> m_activeList; // the last one handled
};

} // namespace ombrel
