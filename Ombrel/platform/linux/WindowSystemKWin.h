#pragma once

#include "platform/WindowSystem.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class QDBusServiceWatcher;
class QTimer;

namespace ombrel::platform {

class AppIdentityResolver;

// The windows of a KDE Plasma Wayland session, seen from inside the compositor: a script that
// KWin runs (loaded over D-Bus at start, unloaded when this goes, nothing installed) reports
// every change of the active window and of the window list to an object this exports on the
// session bus. Commands go the other way as short scripts of their own. Only calls that come
// from the connection owning org.kde.KWin are believed: any program of the user could call the
// object, and a false front window would record wrong time or hide the wrong application.
class WindowSystemKWin final : public WindowSystem, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ombrel.KWinBridge1")

public:
    static constexpr auto kService = "org.kde.KWin";
    static constexpr auto kObjectPath = "/org/ombrel/KWinBridge";

    // `resolver` must outlive this. The scripts are written into `scriptFolder` (made 0700),
    // where KWin reads them. Starts at once; the capabilities come with KWin's first report.
    WindowSystemKWin(QDBusConnection bus,
                     const AppIdentityResolver &resolver,
                     QString scriptFolder);
    WindowSystemKWin(const WindowSystemKWin &) = delete;
    WindowSystemKWin &operator=(const WindowSystemKWin &) = delete;
    ~WindowSystemKWin() override;

    [[nodiscard]] Capabilities capabilities() const override;
    [[nodiscard]] std::optional<RunningApplication> frontApplication() const override;
    [[nodiscard]] std::vector<RunningApplication> runningApplications() const override;
    void hide(const QString &id) override;
    void unhide(const QString &id) override;
    void activate(const QString &id) override;
    void activateOwnWindow(const QWindow &window) override;
    bool open(const QString &id) override;

    // Activates the window of process `pid` titled `title`, whether or not KWin lists it as a
    // normal window, waiting a moment for it to be mapped. Our own windows are found this way.
    void activateWindowOf(qint64 pid, const QString &title);

    // One window as KWin reported it last.
    struct Window
    {
        QString key; // KWin's internal id
        QString caption;
        std::optional<RunningApplication> application;
        bool minimized = false;
    };
    [[nodiscard]] const std::vector<Window> &windows() const { return m_windows; }

public Q_SLOTS:
    // The script's calls. Refused unless they come from KWin.
    Q_SCRIPTABLE Q_NOREPLY void Report(const QString &json);
    Q_SCRIPTABLE Q_NOREPLY void Done(const QString &script);

public:
    // The script text that sends reports to `service`; a command script acting on `keys`.
    // Every value goes in as a JSON literal.
    [[nodiscard]] static QString observerScript(const QString &service);
    [[nodiscard]] static QString commandScript(const QString &service,
                                               const QString &name,
                                               const QString &action,
                                               const QStringList &keys);

Q_SIGNALS:
    // A report from KWin was taken in.
    void reported();

private:
    [[nodiscard]] bool fromCompositor() const;
    void lookUpCompositor();
    void loadObserver();
    void forget();
    void runCommand(const QString &action, const QString &id);
    void runScript(const QString &action, const QStringList &keys);
    void finishCommand(const QString &name);
    void unload(const QString &name);

    QDBusConnection m_bus;
    const AppIdentityResolver &m_resolver;
    QString m_scriptFolder;
    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_owner; // KWin's unique name, empty while unknown
    bool m_loaded = false;
    bool m_reporting = false;
    std::vector<Window> m_windows;
    QString m_activeKey;
    std::optional<RunningApplication> m_front;
    QHash<QString, QTimer *> m_commands; // running command scripts, by name
    quint64 m_nextCommand = 0;
};

} // namespace ombrel::platform
