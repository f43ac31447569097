#pragma once

#include "platform/InstalledApplications.h"

#include <QString>
#include <QStringList>

namespace ombrel::platform {

// The installed applications as the XDG desktop entries of the application folders describe
// them (see DesktopEntryIndex for which file of an id wins).
class InstalledApplicationsXdg final : public InstalledApplications
{
public:
    // Where and for whom the entries are read; fromProcess() reads the process environment.
    struct Environment
    {
        QStringList folders;  // application folders, earliest (winning) first
        QStringList desktops; // XDG_CURRENT_DESKTOP, for OnlyShowIn and NotShowIn
        QString locale;       // messages locale, for localized names
        QString searchPath;   // PATH, for TryExec

        [[nodiscard]] static Environment fromProcess();
    };

    explicit InstalledApplicationsXdg(Environment environment = Environment::fromProcess());

    [[nodiscard]] InstalledApplicationIndex scan(std::stop_token stop = {}) const override;

private:
    Environment m_environment;
};

} // namespace ombrel::platform
