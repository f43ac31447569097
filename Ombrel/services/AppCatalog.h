#pragma once

#include "BlockedApp.h"
#include "platform/WindowSystem.h"

#include <QString>
#include <QStringList>

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

namespace platform {
class DesktopEntryIndex;
class WindowSystem;
} // namespace platform

// One row of the catalog of applications the user may pause.
struct AppCatalogEntry
{
    BlockedApp app;           // id: the desktop-entry id as the file states it; name: its name
    bool distracting = false; // suggested as often distracting

    bool operator==(const AppCatalogEntry &) const = default;
};

// The catalog of installed applications: the XDG desktop entries that the desktop would show.
// It keeps no state; every call reads the folders anew. Safe to call off the GUI thread.
namespace AppCatalog {

// Where and for whom the catalog looks; fromProcess() reads the process environment.
struct Environment
{
    QStringList folders;  // application folders, earliest (winning) first
    QStringList desktops; // XDG_CURRENT_DESKTOP, for OnlyShowIn and NotShowIn
    QString locale;       // messages locale, for localized names
    QString searchPath;   // PATH, for TryExec

    [[nodiscard]] static Environment fromProcess();
};

// The running applications as the window system reports them; GUI thread. They are listed
// first, and also when they have no desktop entry, so that they can still be paused.
[[nodiscard]] std::vector<platform::RunningApplication>
running(const platform::WindowSystem &windows);

// Our own entries and the file managers and settings panels are never offered.
[[nodiscard]] bool isExcluded(std::string_view id);

// Whether an application with these desktop categories and this id is suggested.
[[nodiscard]] bool isDistracting(std::string_view id, const QStringList &categories);

// The running applications first (an id's first appearance wins, letter case ignored), then every
// entry of the index that is shown in these desktops and whose TryExec is found; sorted.
[[nodiscard]] std::vector<AppCatalogEntry>
installed(const std::vector<platform::RunningApplication> &leading,
          const platform::DesktopEntryIndex &index,
          const Environment &environment);

// Scans the environment's folders, then as above. A requested stop returns what was found so far.
[[nodiscard]] std::vector<AppCatalogEntry>
installed(const std::vector<platform::RunningApplication> &leading,
          const Environment &environment,
          std::stop_token stop = {});

// Suggested entries first, among them those of other makers before the desktop's own; then by
// name in the order a file manager uses (letter case ignored, digits by value). Stable.
void sort(std::vector<AppCatalogEntry> &entries);

} // namespace AppCatalog

} // namespace ombrel
