/*
 * Merges two sources of news, the bus signal and the file watcher, into one delayed
 * reloadRequested(). Both end in schedule(), which starts a single-shot timer. The set of watched
 * paths is worked out again after each file system change, because folder and file may come and
 * go.
 */
#include "ReloadListener.h"

#include "TimerDisplay.h"
#include "WidgetCenter.h"

#include <QFileInfo>

namespace ombrel {

namespace {

QString text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

} // namespace

ReloadListener::ReloadListener(const QDBusConnection &bus,
                               QString kind,
                               std::optional<std::filesystem::path> container,
                               QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
    , m_container(std::move(container))
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(50);
    connect(&m_coalesce, &QTimer::timeout, this, &ReloadListener::reloadRequested);

    if (bus.isConnected()) {
        // Any sender may ask: a reload only makes the host read the private container again.
        QDBusConnection connection = bus;
        // The empty service name matches any sender.
        m_onBus = connection.connect(QString(),
                                     widgetcenter::path(),
                                     widgetcenter::interfaceName(),
                                     widgetcenter::reloadTimelinesSignal(),
                                     this,
                                     SLOT(onReloadTimelines(QString)));
    }

    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchContainer();
        schedule();
    });
    // The watcher drops a file that was removed or renamed over, so the paths are set up again
    // before the reload is scheduled.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watchContainer();
        schedule();
    });
    watchContainer();
}

void ReloadListener::onReloadTimelines(const QString &kind)
{
    // The signal names a widget kind; those for other kinds are ignored.
    if (kind == m_kind)
        schedule();
}

void ReloadListener::watchContainer()
{
    if (!m_container)
        return;
    // The application replaces the file by renaming a new one over it, which only the folder
    // sees; until the folder exists, its parent tells us when it appears.
    const QString folder = text(*m_container);
    const QString file = text(*m_container / TimerDisplay::kFileName);
    const QString parent = text(m_container->parent_path());
    QStringList wanted;
    if (QFileInfo(folder).isDir()) {
        wanted << folder;
        if (QFileInfo(file).isFile())
            wanted << file;
    } else if (QFileInfo(parent).isDir()) {
        wanted << parent;
    }
    // Only the differences are applied: paths no longer wanted go, new ones are added, and the
    // rest stay watched without a break. Once the folder appears, for instance, its parent is
    // dropped.
    const QStringList watched = m_watcher.directories() + m_watcher.files();
    for (const QString &path : watched)
        if (!wanted.contains(path))
            m_watcher.removePath(path);
    for (const QString &path : wanted)
        if (!watched.contains(path))
            m_watcher.addPath(path);
}

void ReloadListener::schedule()
{
    // Starting a running timer restarts it, so a signal at 0 ms and a file change at 20 ms give
    // one reload at about 70 ms.
    m_coalesce.start();
}

} // namespace ombrel
