#pragma once

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace ombrel {
class BrowserActivityProvider;
}

namespace ombrel::platform {

class DefaultsStore;
class IdleSource;
class LoginItem;
class Notifier;
class OwnWindowHints;
class ScreenList;
class SessionEvents;
class SessionEventsLogind;
class SharedContainer;
class TaskbarPresenceWindows;
class TimelineReloader;
class WindowSystem;

// The adapters of the desktop's services for this session, each picked when the platform is
// made: the X11 ones on an X11 session with an EWMH window manager; on Wayland, KWin's script
// and idle notifications when KWin runs the session, our Shell extension and Mutter's idle
// monitor when GNOME Shell does (installing the extension when it is missing or out of date);
// the null ones where a service is missing.
// Any other Wayland session gets no front application and no idle time, so tracking reports
// itself unavailable rather than recording what XWayland alone shows. Lives on the GUI thread.
class LinuxPlatform
{
public:
    // What the choice depends on, normally read from the process environment.
    struct Environment
    {
        QString sessionType;    // XDG_SESSION_TYPE
        QString waylandDisplay; // WAYLAND_DISPLAY
        std::string x11Display; // DISPLAY
        QString sessionId;      // XDG_SESSION_ID
        QString runtimeFolder;  // XDG_RUNTIME_DIR
        QString dataHome;       // XDG_DATA_HOME, else ~/.local/share
        QStringList applicationFolders;
        QString configHome;
        QStringList systemConfigFolders;
        QString executable;
        // Where the browser extension's host finds the app; empty: no browser is ever read.
        QString browserSocketPath;

        // Throws Error when the home folder cannot be found.
        [[nodiscard]] static Environment current();
    };

    // Scans the desktop entries, so that the first window is already named by its entry.
    // `defaults` must outlive the platform.
    LinuxPlatform(const Environment &environment,
                  QDBusConnection systemBus,
                  QDBusConnection sessionBus,
                  DefaultsStore &defaults);
    LinuxPlatform(const LinuxPlatform &) = delete;
    LinuxPlatform &operator=(const LinuxPlatform &) = delete;
    ~LinuxPlatform();

    [[nodiscard]] static bool isWaylandSession(const Environment &environment);

    [[nodiscard]] WindowSystem &windows() const { return *m_windows; }
    [[nodiscard]] IdleSource &idle() const { return *m_idle; }
    [[nodiscard]] SessionEvents &sessionEvents() const;
    [[nodiscard]] Notifier &notifier() const { return *m_notifier; }
    [[nodiscard]] LoginItem &loginItem() const { return *m_loginItem; }
    [[nodiscard]] const DesktopEntryIndex &desktopEntries() const { return m_entries; }
    // What the desktop timer and the shared timer state use: the container in the runtime
    // folder, the reload signal on the session bus (none without a bus: the widget host's watch
    // on the container remains), the screens, our own windows' hints and the taskbar entry,
    // which is not left out while no tray icon can be shown.
    [[nodiscard]] SharedContainer &sharedContainer() const { return *m_sharedContainer; }
    [[nodiscard]] TimelineReloader &timelineReloader() const { return *m_timelineReloader; }
    [[nodiscard]] ScreenList &screens() const { return *m_screens; }
    [[nodiscard]] OwnWindowHints &windowHints() const { return *m_windowHints; }
    [[nodiscard]] TaskbarPresenceWindows &taskbar() const { return *m_taskbar; }
    // The front tab of the enabled browsers, from our extension's host on the local socket.
    [[nodiscard]] BrowserActivityProvider &browsers() const { return *m_browsers; }

private:
    DesktopEntryIndex m_entries;
    AppIdentityResolver m_resolver;
    std::unique_ptr<WindowSystem> m_windows;
    std::unique_ptr<IdleSource> m_idle;
    std::unique_ptr<SessionEventsLogind> m_sessionEvents;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<SharedContainer> m_sharedContainer;
    std::unique_ptr<TimelineReloader> m_timelineReloader;
    std::unique_ptr<ScreenList> m_screens;
    std::unique_ptr<OwnWindowHints> m_windowHints;
    std::unique_ptr<TaskbarPresenceWindows> m_taskbar;
    std::unique_ptr<BrowserActivityProvider> m_browsers;
};

} // namespace ombrel::platform
