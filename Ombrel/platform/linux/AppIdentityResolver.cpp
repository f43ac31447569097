#include "platform/linux/AppIdentityResolver.h"

#include "platform/linux/DesktopEntryIndex.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace ombrel::platform {

namespace {

// Longer than any desktop-file name a file system keeps.
constexpr qsizetype kMaxIdLength = 255;
// A process's cgroup file is a few lines; anything beyond this is not read.
constexpr qint64 kMaxCgroupBytes = 64 * 1024;

// Window properties can hold anything. A name must be short and printable to be recorded at all.
bool usableName(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxIdLength)
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter;
    });
}

// An id is taken from a property only when it could name a desktop file.
bool plausibleId(const QString &text)
{
    return usableName(text) && !text.startsWith(u'.') &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() || c == u'/'; });
}

// KDE writes the desktop file's id, some programs its name or even its path.
QString desktopFileId(const QString &value)
{
    QString id = value.section(u'/', -1);
    if (id.endsWith(u".desktop"))
        id.chop(8);
    return id;
}

QString displayName(const QString &name, const QString &fallback)
{
    return name.isEmpty() ? fallback : name;
}

} // namespace

AppIdentityResolver::AppIdentityResolver(const DesktopEntryIndex &entries, QString procRoot)
    : m_entries(entries)
    , m_procRoot(std::move(procRoot))
{}

std::optional<RunningApplication> AppIdentityResolver::resolve(const WindowFacts &facts) const
{
    if (m_own && facts.pid > 0 && facts.pid == m_own->pid)
        return m_own;

    const QString wmClass = usableName(facts.wmClassClass) ? facts.wmClassClass : QString();
    const QString wmInstance =
        usableName(facts.wmClassInstance) ? facts.wmClassInstance : QString();

    const auto byEntry = [&](const DesktopEntry &entry) {
        return RunningApplication{entry.id, displayName(entry.name, entry.id), facts.pid};
    };

    // Ids the window, the compositor or the sandbox state outright, most specific first.
    std::vector<QString> statedIds;
    if (plausibleId(facts.gtkApplicationId))
        statedIds.push_back(facts.gtkApplicationId);
    if (const QString id = desktopFileId(facts.kdeDesktopFile); plausibleId(id))
        statedIds.push_back(id);
    if (facts.pid > 0) {
        if (const auto id = sandboxAppIdOf(facts.pid))
            statedIds.push_back(*id);
    }

    // One application gets the one id its entry has, whichever of its names a desktop states:
    // a stated id that names an entry, then an entry that claims a stated id or the window's
    // class as its StartupWMClass, then an entry named like the class.
    for (const QString &id : statedIds) {
        if (const DesktopEntry *entry = m_entries.byId(id))
            return byEntry(*entry);
    }
    std::vector<QString> names = statedIds;
    for (const QString &name : {wmClass, wmInstance}) {
        if (!name.isEmpty())
            names.push_back(name);
    }
    for (const QString &name : names) {
        if (const DesktopEntry *entry = m_entries.byStartupWMClass(name))
            return byEntry(*entry);
    }
    for (const QString &name : {wmClass, wmInstance}) {
        if (const DesktopEntry *entry = name.isEmpty() ? nullptr : m_entries.byId(name))
            return byEntry(*entry);
    }
    if (!statedIds.empty())
        return RunningApplication{
            statedIds.front(), displayName(wmClass, statedIds.front()), facts.pid};
    if (!wmClass.isEmpty())
        return RunningApplication{wmClass.toLower(), wmClass, facts.pid};
    if (!wmInstance.isEmpty())
        return RunningApplication{wmInstance.toLower(), wmInstance, facts.pid};
    return std::nullopt;
}

std::optional<QString> AppIdentityResolver::sandboxAppIdOf(qint64 pid) const
{
    QFile file(m_procRoot + u'/' + QString::number(pid) + QStringLiteral("/cgroup"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return sandboxAppId(QString::fromUtf8(file.read(kMaxCgroupBytes)));
}

std::optional<QString> AppIdentityResolver::sandboxAppId(const QString &cgroup)
{
    // Flatpak runs each app in "app-flatpak-<id>-<number>.scope"; snapd in
    // "snap.<snap>.<app>-<uuid>.scope", whose desktop file is "<snap>_<app>.desktop".
    static const QRegularExpression flatpak(QStringLiteral("^app-flatpak-(.+)-[0-9]+\\.scope$"));
    static const QRegularExpression snap(
        QStringLiteral("^snap\\.([A-Za-z0-9-]+)\\.([A-Za-z0-9-]+?)[.-][0-9a-fA-F-]+\\.scope$"));
    const QStringList lines = cgroup.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // hierarchy-id:controllers:path, where only the path may hold further colons.
        const qsizetype first = line.indexOf(u':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
        if (second < 0)
            continue;
        const QStringList units = line.mid(second + 1).split(u'/', Qt::SkipEmptyParts);
        for (const QString &raw : units) {
            // systemd writes a "-" inside a unit's name part as "\x2d".
            const QString unit = QString(raw).replace(QStringLiteral("\\x2d"), QStringLiteral("-"));
            if (const auto match = flatpak.match(unit); match.hasMatch()) {
                const QString id = match.captured(1);
                if (plausibleId(id))
                    return id;
            }
            if (const auto match = snap.match(unit); match.hasMatch()) {
                const QString id = match.captured(1) + u'_' + match.captured(2);
                if (plausibleId(id))
                    return id;
            }
        }
    }
    return std::nullopt;
}

} // namespace ombrel::platform
