#pragma once

#include "BlockedApp.h"
#include "platform/InstalledApplications.h"
#include "platform/WindowSystem.h"

#include <QStringList>

#include <stop_token>
#include <string_view>
#include <vector>

namespace ombrel {

// One row of the catalog of applications the user may pause.
struct AppCatalogEntry
{
    BlockedApp app;           // id: the desktop-entry id as the file states it; name: its name
    bool distracting = false; // suggested as often distracting

    bool operator==(const AppCatalogEntry &) const = default;
};

// The catalog of applications the user may pause: the installed ones that the desktop's menus
// offer, and the running ones. It keeps no state; every call scans anew. Safe to call off the
// GUI thread.
namespace AppCatalog {

// The running applications as the window system reports them; GUI thread. They are listed
// first, and also when they have no desktop entry, so that they can still be paused.
[[nodiscard]] std::vector<platform::RunningApplication>
running(const platform::WindowSystem &windows);

// Our own entries and the file managers and settings panels are never offered.
[[nodiscard]] bool isExcluded(std::string_view id);

// Whether an application with these desktop categories and this id is suggested.
[[nodiscard]] bool isDistracting(std::string_view id, const QStringList &categories);

// The running applications first (an id's first appearance wins, letter case ignored), then every
// listed application of the index; sorted.
[[nodiscard]] std::vector<AppCatalogEntry>
installed(const std::vector<platform::RunningApplication> &leading,
          const platform::InstalledApplicationIndex &index);

// Scans the installed applications, then as above. A requested stop returns what was found so
// far.
[[nodiscard]] std::vector<AppCatalogEntry>
installed(const std::vector<platform::RunningApplication> &leading,
          const platform::InstalledApplications &applications,
          std::stop_token stop = {});

// Suggested entries first, among them those of other makers before the desktop's own; then by
// name in the order a file manager uses (letter case ignored, digits by value). Stable.
void sort(std::vector<AppCatalogEntry> &entries);

} // namespace AppCatalog

} // namespace ombrel
