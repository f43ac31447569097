/*
 * Builds a searchable index of the installed applications from their desktop files. The standard
 * folders are listed by precedence, and a scan walks each in that order, letting the first
 * readable file for an id decide it. Accepted entries go into one list, while the lookup tables
 * hold positions in that list, keyed by exact id, case-folded id and case-folded window class. A
 * stop request ends the scan early with what was gathered so far.
 */
#include "platform/linux/DesktopEntryIndex.h"

#include "XdgFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cstdlib>

namespace ombrel::platform {

using namespace Qt::StringLiterals;

namespace {

// Deeper nesting than this is no real application folder; it also ends link loops early.
constexpr int kMaxDepth = 8;

struct Found
{
    QString id;
    QString path;
};

// Subfolders become part of the id, joined with "-": kde/foo.desktop below the starting folder
// gets the id "kde-foo".
void listFolder(const QString &folder,
                const QString &idPrefix,
                int depth,
                QSet<QString> &visited,
                std::vector<Found> &found,
                const std::stop_token &stop)
{
    if (depth > kMaxDepth || stop.stop_requested())
        return;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist. A folder already seen under
    // another path is skipped, which ends link loops and keeps its files under the first prefix.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QDir dir(folder);
    // Sorting by name fixes which file comes first when two give the same id, such as a-b.desktop
    // and a/b.desktop.
    const QFileInfoList items = dir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
    for (const QFileInfo &item : items) {
        if (item.isDir()) {
            listFolder(item.filePath(),
                       idPrefix + item.fileName() + u'-',
                       depth + 1,
                       visited,
                       found,
                       stop);
        } else if (item.fileName().endsWith(u".desktop")) {
            QString base = item.fileName();
            // Removes ".desktop", which is 8 characters.
            base.chop(8);
            if (!base.isEmpty())
                found.push_back({idPrefix + base, item.filePath()});
        }
    }
}

} // namespace

// The order is the precedence used by scan(): the user's data folder comes first, so its files
// override those of the system.
QStringList DesktopEntryIndex::standardFolders()
{
    QStringList dataFolders;
    const auto home = xdg::dataHome();
    if (home)
        dataFolders << QString::fromStdString(home->string());
    if (const auto listed = xdg::folderList("XDG_DATA_DIRS")) {
        for (const std::filesystem::path &dir : *listed)
            dataFolders << QString::fromStdString(dir.string());
    } else {
        dataFolders << u"/usr/local/share"_s << u"/usr/share"_s;
    }
    if (home)
        dataFolders << QString::fromStdString((*home / "flatpak/exports/share").string());
    dataFolders << u"/var/lib/flatpak/exports/share"_s;

    QStringList folders;
    QSet<QString> seen;
    for (const QString &data : dataFolders) {
        // Cleaning makes "/usr/share/" and "/usr/share" give the same folder, so that it is listed
        // once.
        const QString folder = QDir::cleanPath(data + u"/applications"_s);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders << folder;
        }
    }
    return folders;
}

DesktopEntryIndex
DesktopEntryIndex::scan(const QStringList &folders, const QString &locale, std::stop_token stop)
{
    DesktopEntryIndex index;
    QSet<QString> decided;
    for (const QString &folder : folders) {
        std::vector<Found> found;
        QSet<QString> visited;
        listFolder(folder, QString(), 0, visited, found, stop);
        for (const Found &file : found) {
            if (stop.stop_requested())
                return index;
            if (decided.contains(file.id))
                continue;
            std::optional<DesktopEntry> entry = DesktopEntry::load(file.path, file.id, locale);
            // A file that does not load leaves its id undecided, so a later folder can still
            // supply it.
            if (!entry)
                continue;
            // Must come before the checks below: a user's file with Hidden=true is left out itself
            // and also masks the system's file of the same id.
            decided.insert(file.id);
            if (entry->hidden || !entry->isApplication())
                continue;
            index.add(std::move(*entry));
        }
    }
    return index;
}

void DesktopEntryIndex::add(DesktopEntry entry)
{
    // Taken before the entry is appended, so it is the index the entry will have.
    const qsizetype position = qsizetype(m_entries.size());
    m_byId.insert(entry.id, position);
    // Ids or classes that differ only in case share a folded key; the earlier entry, from the
    // folder with precedence, keeps it.
    const auto insertFirst = [position](QHash<QString, qsizetype> &map, const QString &key) {
        if (!map.contains(key))
            map.insert(key, position);
    };
    insertFirst(m_byFoldedId, entry.id.toCaseFolded());
    if (!entry.startupWMClass.isEmpty())
        insertFirst(m_byFoldedWMClass, entry.startupWMClass.toCaseFolded());
    // Moved only now, since the keys above are read from it.
    m_entries.push_back(std::move(entry));
}

// An exact match wins over one that differs in case. The pointer refers to the index's own storage
// and must not outlive it.
const DesktopEntry *DesktopEntryIndex::byId(const QString &id) const
{
    if (const auto exact = m_byId.constFind(id); exact != m_byId.constEnd())
        return &m_entries[std::size_t(*exact)];
    const auto folded = m_byFoldedId.constFind(id.toCaseFolded());
    return folded == m_byFoldedId.constEnd() ? nullptr : &m_entries[std::size_t(*folded)];
}

const DesktopEntry *DesktopEntryIndex::byStartupWMClass(const QString &wmClass) const
{
    // Entries without a StartupWMClass are not in the table, so an empty class has nothing to
    // match.
    if (wmClass.isEmpty())
        return nullptr;
    const auto found = m_byFoldedWMClass.constFind(wmClass.toCaseFolded());
    return found == m_byFoldedWMClass.constEnd() ? nullptr : &m_entries[std::size_t(*found)];
}

} // namespace ombrel::platform
