#pragma once

#include "platform/linux/AppIdentityResolver.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace ombrel::platform {

// The front application, the running applications and their activation, read from an EWMH
// window manager over a connection of our own (so Qt's event masks on its connection are left
// alone). Root-window property changes arrive through a socket notifier on the GUI thread.
class WindowSystemEwmh : public QObject
{
    Q_OBJECT

public:
    // Connects to `display` (the environment's DISPLAY when empty). None when there is no X
    // server there or no EWMH window manager answers on it. `resolver` must outlive the adapter.
    [[nodiscard]] static std::unique_ptr<WindowSystemEwmh>
    connect(const std::string &display, const AppIdentityResolver &resolver);

    ~WindowSystemEwmh() override;

    // The application of the active window, as last seen; none without an active window or when
    // the connection was lost.
    [[nodiscard]] std::optional<ResolvedApplication> frontApplication() const { return m_front; }

    // One entry per application with a managed window, in the window manager's order.
    [[nodiscard]] std::vector<ResolvedApplication> runningApplications();

    // Iconifies every window of `id`; false when it has none.
    bool hide(const QString &id);
    // Maps every iconified window of `id` again; false when it has none.
    bool unhide(const QString &id);
    // Asks the window manager to activate the topmost window of `id`; false when it has none.
    bool activate(const QString &id);

    // Starts the application's desktop entry, its Exec line split into arguments and run
    // directly, never through a shell; false when there is no such entry or it did not start.
    bool open(const QString &id);

    // Whether the X connection still works.
    [[nodiscard]] bool isConnected() const;

Q_SIGNALS:
    // Another application came to the front (or none is in front any more).
    void frontApplicationChanged();
    // A window was managed or released.
    void runningApplicationsChanged();

private:
    struct Connection;
    WindowSystemEwmh(std::unique_ptr<Connection> connection, const AppIdentityResolver &resolver);

    void processEvents();
    void scheduleProcessEvents();
    void refreshFront();
    [[nodiscard]] std::vector<unsigned> windowsOf(const QString &id, bool stackingOrder);

    std::unique_ptr<Connection> m_connection;
    const AppIdentityResolver &m_resolver;
    QSocketNotifier *m_notifier = nullptr;
    std::optional<ResolvedApplication> m_front;
    bool m_processScheduled = false;
};

} // namespace ombrel::platform
