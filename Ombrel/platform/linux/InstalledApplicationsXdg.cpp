/*
 * Turns the desktop entries into the application index: DesktopEntryIndex reads the folders, and
 * indexOf() converts each entry and decides whether it is listed. The environment is stored at
 * construction, so every scan uses the same folders, desktops, locale and search path.
 */
#include "platform/linux/InstalledApplicationsXdg.h"

#include "platform/linux/DesktopEntryIndex.h"

namespace ombrel::platform {

namespace {

// The index's applications, each listed when the environment's desktops show it.
InstalledApplicationIndex indexOf(const DesktopEntryIndex &entries,
                                  const InstalledApplicationsXdg::Environment &environment)
{
    std::vector<InstalledApplication> applications;
    applications.reserve(entries.entries().size());
    for (const DesktopEntry &entry : entries.entries()) {
        // An entry that fails one of the three checks is still added, with the flag false.
        applications.push_back({entry.id,
                                entry.filePath,
                                entry.name,
                                entry.icon,
                                entry.categories,
                                !entry.noDisplay && entry.shownIn(environment.desktops) &&
                                    entry.tryExecFound(environment.searchPath)});
    }
    return InstalledApplicationIndex(std::move(applications));
}

} // namespace

InstalledApplicationsXdg::Environment InstalledApplicationsXdg::Environment::fromProcess()
{
    // Filled by position: the two lists and the two strings could be swapped without a compile
    // error.
    return {DesktopEntryIndex::standardFolders(),
            currentDesktops(),
            messagesLocale(),
            QString::fromLocal8Bit(qgetenv("PATH"))};
}

InstalledApplicationsXdg::InstalledApplicationsXdg(Environment environment)
    : m_environment(std::move(environment))
{}

InstalledApplicationIndex InstalledApplicationsXdg::scan(std::stop_token stop) const
{
    // The stop token reaches only the folder scan; the conversion runs to its end.
    return indexOf(DesktopEntryIndex::scan(m_environment.folders, m_environment.locale, stop),
                   m_environment);
}

} // namespace ombrel::platform
