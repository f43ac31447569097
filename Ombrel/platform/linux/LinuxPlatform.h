#pragma once

#include "platform/linux/AppIdentityResolver.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace ombrel::platform {

class DefaultsStore;
class IdleSource;
class LoginItem;
class Notifier;
class SessionEvents;
class SessionEventsLogind;
class WindowSystem;

// The adapters of the desktop's services for this session, each picked when the platform is
// made: the X11 ones on an X11 session with an EWMH window manager, the null ones where a service
// is missing. A Wayland session gets no front application and no idle time, so tracking reports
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
        QStringList applicationFolders;
        QString configHome;
        QStringList systemConfigFolders;
        QString executable;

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

private:
    DesktopEntryIndex m_entries;
    AppIdentityResolver m_resolver;
    std::unique_ptr<WindowSystem> m_windows;
    std::unique_ptr<IdleSource> m_idle;
    std::unique_ptr<SessionEventsLogind> m_sessionEvents;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<LoginItem> m_loginItem;
};

} // namespace ombrel::platform
