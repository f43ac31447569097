#pragma once

#include "platform/WindowSystem.h"
#include "platform/linux/AppIdentityResolver.h"

#include <QHash>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace ombrel::platform {

// The front application, the running applications and their activation, read from an EWMH
// window manager over a connection of our own (so Qt's event masks on its connection are left
// alone). Root-window property changes arrive through a socket notifier on the GUI thread.
class WindowSystemEwmh final : public WindowSystem
{
    Q_OBJECT

public:
    // Connects to `display` (the environment's DISPLAY when empty). None when there is no X
    // server there or no EWMH window manager answers on it. `resolver` must outlive the adapter.
    [[nodiscard]] static std::unique_ptr<WindowSystemEwmh>
    connect(const std::string &display, const AppIdentityResolver &resolver);

    ~WindowSystemEwmh() override;

    [[nodiscard]] Capabilities capabilities() const override;
    // As last seen on a change of the active window; none once the connection is lost.
    [[nodiscard]] std::optional<RunningApplication> frontApplication() const override
    {
        return m_front;
    }
    // One entry per application with a managed window other than docks and desktops.
    [[nodiscard]] std::vector<RunningApplication> runningApplications() const override;

    // Iconifies every window of `id`.
    void hide(const QString &id) override;
    // Maps its iconified windows again.
    void unhide(const QString &id) override;
    // Asks the window manager to activate its topmost window.
    void activate(const QString &id) override;
    // Starts the application's desktop entry, its Exec line split into arguments and run
    // directly, never through a shell.
    bool open(const QString &id) override;
    [[nodiscard]] std::optional<QRect> applicationFrame(const QString &id) const override;
    // The _NET_WM_ICON of the first of its windows that has a usable one. The windows are
    // those the last runningApplications() found for the id, else all of them are looked at.
    [[nodiscard]] QIcon applicationIcon(const QString &id) const override;

    // Whether the X connection still works.
    [[nodiscard]] bool isConnected() const;

private:
    struct Connection;
    WindowSystemEwmh(std::unique_ptr<Connection> connection, const AppIdentityResolver &resolver);

    void processEvents();
    void scheduleProcessEvents() const;
    void refreshFront();
    [[nodiscard]] std::vector<unsigned> windowsOf(const QString &id, bool stackingOrder) const;

    std::unique_ptr<Connection> m_connection;
    const AppIdentityResolver &m_resolver;
    QSocketNotifier *m_notifier = nullptr;
    std::optional<RunningApplication> m_front;
    mutable bool m_processScheduled = false;
    // Each running application's windows, as the last runningApplications() found them.
    mutable QHash<QString, std::vector<unsigned>> m_listedWindows;
};

} // namespace ombrel::platform
