#pragma once

#include "platform/linux/DesktopEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <stop_token>
#include <vector>

namespace ombrel::platform {

// The application entries of a set of XDG application folders, one per desktop-file id. Folders
// are given earliest first: the first file of an id wins and hides every later file of the same
// id, and a winning file marked Hidden (or not of type Application) leaves the id out entirely.
// A file that cannot be read or parsed does not count, so a later copy may stand in for it. Ids of
// files in subfolders join the folder names with "-" ("kde4/app.desktop" is "kde4-app").
// A built index is read-only and may be handed between threads.
class DesktopEntryIndex
{
public:
    DesktopEntryIndex() = default;

    // $XDG_DATA_HOME/applications, then each folder of $XDG_DATA_DIRS with /applications
    // appended, then the flatpak export folders that $XDG_DATA_DIRS does not already name.
    // Relative values are ignored; unset variables take their XDG defaults.
    [[nodiscard]] static QStringList standardFolders();

    // Reads every *.desktop file below the folders (subfolders included, hidden files skipped,
    // in name order). Missing or unreadable folders count as empty. A requested stop ends the scan
    // early with what was read so far.
    [[nodiscard]] static DesktopEntryIndex
    scan(const QStringList &folders, const QString &locale, std::stop_token stop = {});

    // The winning application entries in folder order, then name order within a folder.
    [[nodiscard]] const std::vector<DesktopEntry> &entries() const { return m_entries; }

    // The entry of exactly this id, else the first whose id matches ignoring case.
    [[nodiscard]] const DesktopEntry *byId(const QString &id) const;

    // The first entry whose StartupWMClass matches ignoring case; none for an empty text.
    [[nodiscard]] const DesktopEntry *byStartupWMClass(const QString &wmClass) const;

private:
    void add(DesktopEntry entry);

    std::vector<DesktopEntry> m_entries;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byFoldedId;
    QHash<QString, qsizetype> m_byFoldedWMClass;
};

} // namespace ombrel::platform
