#pragma once

#include "platform/InstalledApplications.h"
#include "scenes/LandscapeArt.h"
#include "services/AppIconProvider.h"

#include <stop_token>
#include <utility>

namespace ombrel::test {

// What the views reach without being handed it, made and installed for as long as this object
// lives: an icon provider over `scan`, by default one that knows no installed application (a
// test that needs entries makes its own and installs it over this one), and the landscape art of
// the program's own folders. Needs the QApplication; GUI thread.
class ViewObjects
{
public:
    explicit ViewObjects(AppIconProvider::IndexScan scan =
                             [](std::stop_token) { return platform::InstalledApplicationIndex(); })
        : m_icons(std::move(scan))
        , m_art(LandscapeArt::programFolders())
    {}

    [[nodiscard]] AppIconProvider &icons() { return m_icons; }

private:
    AppIconProvider m_icons;
    AppIconProvider::Scope m_iconsInstalled{m_icons};
    LandscapeArt m_art;
    LandscapeArt::Scope m_artInstalled{m_art};
};

} // namespace ombrel::test
