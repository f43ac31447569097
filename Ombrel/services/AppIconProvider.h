#pragma once

#include "Installed.h"
#include "platform/InstalledApplications.h"
#include "platform/WindowSystem.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

namespace ombrel {

// How an application looks in lists: its icon and display name, each absent when no
// application was found for the id.
struct AppPresentation
{
    std::optional<QIcon> icon;
    std::optional<QString> name;
};

// What the window system knows of a running application: the id it resolved, the name from its
// window class, and how to read the icon its window carries (a null icon when none; may be
// empty). The read can cost round trips to the display, so it is made only when no entry gives
// an icon, and only for a lookup that is kept in the cache.
struct RunningAppLook
{
    QString id;
    QString name;
    std::function<QIcon()> windowIcon;
};

// The one cached lookup of icons and names by desktop-entry id, shared by every view. The
// cache holds one value per lower-cased id (also an empty one) until the next invalidation,
// which empties it and raises revision() by one: when the set of running applications changes,
// when the program becomes active, and when a rescan of the application folders finds them
// changed. The folders are scanned on a worker thread; until the first scan is in, lookups of
// applications that are not running answer empty and are not cached. The composition root makes
// one over the installed applications and installs it with a Scope, for the views that are not
// handed one. GUI thread only.
class AppIconProvider : public QObject
{
    Q_OBJECT
public:
    // Scans the installed applications; called on a worker thread.
    using IndexScan = std::function<platform::InstalledApplicationIndex(std::stop_token)>;
    // Given a lower-cased id, the first running application with that id, if any.
    using RunningLookup = std::function<std::optional<RunningAppLook>(const QString &key)>;

    // Starts the first scan at once.
    explicit AppIconProvider(IndexScan scan, QObject *parent = nullptr);
    ~AppIconProvider() override;

    using Scope = Installed<AppIconProvider>::Scope;

    // The provider of the innermost live Scope; ends the program with a message when none lives.
    [[nodiscard]] static AppIconProvider &current();

    // Lets theme icons be found in a session that sets no icon theme (a bare X session), through
    // the freedesktop fall-backs. Process-wide; call once before the first lookup.
    static void prepareIconLookup();

    void setRunningLookup(RunningLookup lookup);

    // Takes the running applications from `windows` (not owned) and invalidates whenever their
    // set of ids changes. The set is read at each activation: launching or quitting an
    // application moves the focus, while the many other window changes do not reload every view.
    void watch(platform::WindowSystem *windows);

    [[nodiscard]] quint64 revision() const { return m_revision; }
    [[nodiscard]] bool hasIndex() const { return m_index != nullptr; }

    [[nodiscard]] AppPresentation presentation(const QString &id);

    // Empties the cache, raises the revision, and rescans the folders.
    void invalidate();
    // For the window system's "running applications changed".
    void runningApplicationsChanged() { invalidate(); }

    // The icon an entry's Icon value names: an absolute file, or a theme icon (a file suffix
    // written after the name is dropped); none when neither is found.
    [[nodiscard]] static std::optional<QIcon> iconNamed(const QString &icon);

Q_SIGNALS:
    void revisionChanged(quint64 revision);

private:
    void startScan();
    void takeIndex(quint64 scan, std::shared_ptr<const platform::InstalledApplicationIndex> index);
    void clear();

    IndexScan m_scan;
    RunningLookup m_running;
    QPointer<platform::WindowSystem> m_windows;
    std::vector<platform::RunningApplication> m_runningApps;
    QSet<QString> m_runningIds;
    std::shared_ptr<const platform::InstalledApplicationIndex> m_index;
    QHash<QString, AppPresentation> m_cache;
    quint64 m_revision = 0;
    quint64 m_scanRequest = 0;
    std::jthread m_worker;
};

} // namespace ombrel
