#include "services/AppIconProvider.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// Two scans describe the same applications when every entry reads the same.
bool sameEntries(const platform::InstalledApplicationIndex &a,
                 const platform::InstalledApplicationIndex &b)
{
    const auto &x = a.entries();
    const auto &y = b.entries();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto &p, const auto &q) {
        return p.id == q.id && p.filePath == q.filePath && p.name == q.name && p.icon == q.icon;
    });
}

AppPresentation presentationOf(const platform::InstalledApplication &entry)
{
    return {AppIconProvider::iconNamed(entry.icon), entry.name.isEmpty() ? entry.id : entry.name};
}

} // namespace

void AppIconProvider::prepareIconLookup()
{
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(u"hicolor"_s);
    QStringList paths = QIcon::fallbackSearchPaths();
    if (!paths.contains(u"/usr/share/pixmaps"_s)) {
        paths << u"/usr/share/pixmaps"_s;
        QIcon::setFallbackSearchPaths(paths);
    }
}

AppIconProvider::AppIconProvider(IndexScan scan, QObject *parent)
    : QObject(parent)
    , m_scan(std::move(scan))
{
    connect(qGuiApp,
            &QGuiApplication::applicationStateChanged,
            this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    invalidate();
            });
    startScan();
}

AppIconProvider::~AppIconProvider()
{
    // Joined before QObject's destructor, so a late result is discarded with our events.
    m_worker = {};
}

AppIconProvider &AppIconProvider::current()
{
    return Installed<AppIconProvider>::get("application icon provider");
}

void AppIconProvider::setRunningLookup(RunningLookup lookup)
{
    m_running = std::move(lookup);
    clear();
}

void AppIconProvider::watch(platform::WindowSystem *windows)
{
    if (m_windows)
        disconnect(m_windows, nullptr, this, nullptr);
    m_windows = windows;
    const auto snapshot = [this] {
        m_runningApps = m_windows ? m_windows->runningApplications()
                                  : std::vector<platform::RunningApplication>();
        QSet<QString> ids;
        for (const platform::RunningApplication &app : m_runningApps)
            ids.insert(app.id.toLower());
        const bool changed = ids != m_runningIds;
        m_runningIds = std::move(ids);
        return changed;
    };
    snapshot();
    setRunningLookup([this](const QString &key) -> std::optional<RunningAppLook> {
        for (const platform::RunningApplication &app : m_runningApps) {
            if (app.id.toLower() == key)
                return RunningAppLook{app.id, app.name, [this, id = app.id] {
                                          return m_windows ? m_windows->applicationIcon(id)
                                                           : QIcon();
                                      }};
        }
        return std::nullopt;
    });
    if (windows) {
        connect(windows, &platform::WindowSystem::applicationActivated, this, [this, snapshot] {
            if (snapshot())
                invalidate();
        });
    }
}

void AppIconProvider::startScan()
{
    if (!m_scan)
        return;
    const quint64 request = ++m_scanRequest;
    m_worker = std::jthread([this, request, scan = m_scan](std::stop_token stop) {
        auto index = std::make_shared<const platform::InstalledApplicationIndex>(scan(stop));
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this, [this, request, index] { takeIndex(request, index); }, Qt::QueuedConnection);
    });
}

void AppIconProvider::takeIndex(quint64 scan,
                                std::shared_ptr<const platform::InstalledApplicationIndex> index)
{
    if (scan != m_scanRequest)
        return;
    const bool changed = !m_index || !sameEntries(*m_index, *index);
    m_index = std::move(index);
    if (changed)
        clear();
}

void AppIconProvider::clear()
{
    m_cache.clear();
    ++m_revision;
    Q_EMIT revisionChanged(m_revision);
}

void AppIconProvider::invalidate()
{
    clear();
    startScan();
}

AppPresentation AppIconProvider::presentation(const QString &id)
{
    const QString key = id.toLower();
    if (const auto cached = m_cache.constFind(key); cached != m_cache.constEnd())
        return *cached;

    AppPresentation found;
    bool answered = false;
    if (m_running) {
        if (const std::optional<RunningAppLook> running = m_running(key)) {
            const platform::InstalledApplication *entry =
                m_index ? m_index->byId(running->id) : nullptr;
            if (entry)
                found = presentationOf(*entry);
            else
                found.name = running->name.isEmpty() ? running->id : running->name;
            answered = entry || m_index;
            // The window's icon stands in for a missing entry or an entry without one. Before
            // the first scan the answer is not kept, and the scan's invalidation asks again.
            if (answered && !found.icon && running->windowIcon) {
                if (QIcon icon = running->windowIcon(); !icon.isNull())
                    found.icon = std::move(icon);
            }
        }
    }
    if (!answered && m_index) {
        if (const platform::InstalledApplication *entry = m_index->byId(id))
            found = presentationOf(*entry);
        answered = true;
    }
    if (answered)
        m_cache.insert(key, found);
    return found;
}

std::optional<QIcon> AppIconProvider::iconNamed(const QString &icon)
{
    if (icon.isEmpty())
        return std::nullopt;
    if (icon.startsWith(u'/')) {
        const QFileInfo file(icon);
        if (!file.isFile())
            return std::nullopt;
        QIcon fromFile(icon);
        return fromFile.availableSizes().isEmpty() && fromFile.pixmap(16).isNull()
                   ? std::nullopt
                   : std::optional<QIcon>(fromFile);
    }
    QString name = icon;
    for (const QString &suffix : {u".png"_s, u".svg"_s, u".xpm"_s}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size());
            break;
        }
    }
    if (name.contains(u'/') || !QIcon::hasThemeIcon(name))
        return std::nullopt;
    return QIcon::fromTheme(name);
}

} // namespace ombrel
