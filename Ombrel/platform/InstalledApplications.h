#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <stop_token>
#include <vector>

namespace ombrel::platform {

// One installed application as the desktop describes it.
struct InstalledApplication
{
    QString id;       // as the desktop states it ("org.gnome.Nautilus")
    QString filePath; // where its description was read from
    QString name;     // localized; empty when it has none
    QString icon;     // theme icon name or absolute path, as written
    QStringList categories;
    // Whether the desktop's menus offer it: not kept out of menus, shown in the current
    // desktops, and its program found.
    bool listed = false;

    bool operator==(const InstalledApplication &) const = default;
};

// What one scan of the installed applications found. Read-only once made; may be handed
// between threads.
class InstalledApplicationIndex
{
public:
    InstalledApplicationIndex() = default;
    // In the desktop's order; each id appears once.
    explicit InstalledApplicationIndex(std::vector<InstalledApplication> applications);

    [[nodiscard]] const std::vector<InstalledApplication> &entries() const { return m_entries; }

    // The application of exactly this id, else the first whose id matches ignoring case.
    [[nodiscard]] const InstalledApplication *byId(const QString &id) const;

    bool operator==(const InstalledApplicationIndex &other) const
    {
        return m_entries == other.m_entries;
    }

private:
    std::vector<InstalledApplication> m_entries;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byFoldedId;
};

// The applications installed for the user, read anew at each scan.
class InstalledApplications
{
public:
    virtual ~InstalledApplications() = default;

    // Safe to call from any thread, also from several at once. A requested stop ends the scan
    // early with what was found so far.
    [[nodiscard]] virtual InstalledApplicationIndex scan(std::stop_token stop = {}) const = 0;
};

} // namespace ombrel::platform
