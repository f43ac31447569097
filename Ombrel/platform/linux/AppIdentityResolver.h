#pragma once

#include "platform/WindowSystem.h"

#include <QString>

#include <optional>

namespace ombrel::platform {

class DesktopEntryIndex;

// What a window says about the program behind it. Every text comes from window properties that
// any client can set to anything; the resolver only compares them and never opens a path they
// name.
struct WindowFacts
{
    QString gtkApplicationId; // _GTK_APPLICATION_ID
    QString kdeDesktopFile;   // _KDE_NET_WM_DESKTOP_FILE
    QString wmClassInstance;  // WM_CLASS, first part
    QString wmClassClass;     // WM_CLASS, second part
    qint64 pid = 0;           // _NET_WM_PID of a client on this host, else 0
};

// Maps a window to the application it belongs to. The ids it states (the GTK application id,
// the KDE desktop file or the Shell's app id, the flatpak or snap app id of the process's control
// group) are taken first when one names an entry; then an entry whose StartupWMClass matches a
// stated id or WM_CLASS (ignoring case); then an entry whose id matches WM_CLASS; then the first
// stated id as it stands; else the lower-cased WM_CLASS class, named by the class. So one
// application has the one id of its entry on X11 and on every compositor.
class AppIdentityResolver
{
public:
    // `entries` must outlive the resolver. `procRoot` is where the process table is read
    // (a test gives a folder of fixtures).
    explicit AppIdentityResolver(const DesktopEntryIndex &entries,
                                 QString procRoot = QStringLiteral("/proc"));

    // The desktop-entry id without ".desktop", the entry's name (else the class, else the id)
    // and the process, 0 when unknown. None when the window names nothing usable at all.
    [[nodiscard]] std::optional<RunningApplication> resolve(const WindowFacts &facts) const;

    // Windows of process `pid` are this application's own, `own`, whatever they say: Qt
    // publishes no desktop-file name on X11, so our windows are known by our process.
    void setOwnApplication(const RunningApplication &own) { m_own = own; }

    [[nodiscard]] const DesktopEntryIndex &entries() const { return m_entries; }

    // The flatpak or snap application id named by the text of /proc/PID/cgroup, if any.
    [[nodiscard]] static std::optional<QString> sandboxAppId(const QString &cgroup);

private:
    [[nodiscard]] std::optional<QString> sandboxAppIdOf(qint64 pid) const;

    const DesktopEntryIndex &m_entries;
    QString m_procRoot;
    std::optional<RunningApplication> m_own;
};

} // namespace ombrel::platform
