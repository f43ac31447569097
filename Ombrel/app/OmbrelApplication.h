#pragma once

#include "app/TerminationGuard.h"
#include "views/ViewServices.h"

#include <QObject>

#include <functional>
#include <memory>

namespace ombrel {

class AppBlocker;
class AppModel;
class DashboardView;
class PausePanels;
class TimerCommands;
class TrayController;

namespace platform {
class AnnouncerAccessible;
class MotionPreference;
class TaskbarPresenceWindows;
class TerminationSignals;
class WindowSystem;
} // namespace platform

// The program's shell around the one model: the dashboard window, the tray, the menu commands,
// and the ways in (launch, reopen) and out (quit, a signal, the end of the session).
class OmbrelApplication : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Whether a tray icon can be shown; without one the dashboard is the way in.
        bool trayAvailable = true;
        // Ends the event loop; called once the final work is done.
        std::function<void()> quit;
        // Activates our window past focus-stealing prevention; may be null.
        platform::WindowSystem *windows = nullptr;
        // Where the dashboard's taskbar entry is kept; may be null.
        platform::TaskbarPresenceWindows *taskbar = nullptr;
        // The desktop's wish for less motion, which the timer card's scenes follow; may be null.
        platform::MotionPreference *motion = nullptr;
        // What the views and scenes take: the model's clocks, scheduler, window system and
        // presentation. The shell adds the motion preference above and its own announcer.
        ViewServices services;
    };

    // Builds the windows and connects them; the model must not have started yet.
    OmbrelApplication(AppModel &model, Options options, QObject *parent = nullptr);
    ~OmbrelApplication() override;

    // After the model's start-up: the desktop timer and the shared state, the blocker, the
    // dashboard (left on screen or ordered out right after launch), the icon.
    void launch();
    // Brings the dashboard back to the front (a later launch, the tray's open).
    void reopen();
    // Runs the final work once, then ends the loop.
    void quit();
    // The final work alone: the model's termination (once, whatever calls it).
    void terminate();
    // The session manager asked us to save: the display may go away next, so finish now.
    void sessionEnding();
    // Quits through the normal path on every signal the bridge catches.
    void listenTo(platform::TerminationSignals &signals);

    // The dashboard window, and the tray (none where the desktop has no tray); the timer's
    // commands are the child actions "startFocusCommand" and "pauseResumeCommand".
    [[nodiscard]] DashboardView &dashboard() const { return *m_dashboard; }
    [[nodiscard]] TrayController *tray() const { return m_tray.get(); }
    // Pauses the listed applications during focus; none without a window system.
    [[nodiscard]] AppBlocker *blocker() const { return m_blocker.get(); }
    [[nodiscard]] bool terminated() const { return m_guard.done(); }

private:
    AppModel &m_model;
    Options m_options;
    TimerCommands *m_commands = nullptr; // child
    std::unique_ptr<DashboardView> m_dashboard;
    std::unique_ptr<platform::AnnouncerAccessible> m_announcer;
    std::unique_ptr<TrayController> m_tray;
    std::unique_ptr<PausePanels> m_panels;
    std::unique_ptr<AppBlocker> m_blocker;
    TerminationGuard m_guard;
    bool m_hideAtLaunchPending = false;
};

} // namespace ombrel
