#pragma once

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <optional>

namespace ombrel {

// Tells the host when the application has published a new timer state: the application's reload
// signal for our kind on the bus, and a change in the shared container, which is watched whenever
// there is one (it is all there is in a session without a bus). Bursts (the signal and the file
// change of one publish) come out as one reload.
class ReloadListener final : public QObject
{
    Q_OBJECT
public:
    // `bus` may be disconnected; `container` is the shared folder, none when the session has none.
    ReloadListener(const QDBusConnection &bus,
                   QString kind,
                   std::optional<std::filesystem::path> container,
                   QObject *parent = nullptr);

    [[nodiscard]] bool listensOnBus() const { return m_onBus; }

Q_SIGNALS:
    void reloadRequested();

private Q_SLOTS:
    void onReloadTimelines(const QString &kind);

private:
    void watchContainer();
    void schedule();

    QString m_kind;
    std::optional<std::filesystem::path> m_container;
    QFileSystemWatcher m_watcher;
    QTimer m_coalesce;
    bool m_onBus = false;
};

} // namespace ombrel
