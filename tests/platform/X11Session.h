#pragma once

#include "TemporaryFolder.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ombrel::test {

// A private X display for one test: Xvfb on a free display number with openbox managing it (or
// no manager at all), plus the X clients the test starts. Everything is stopped when the session
// goes.
class X11Session
{
public:
    enum class Manager {
        openbox,
        // A bare server: windows keep the properties their clients give them, and nothing
        // stacks, decorates or moves them.
        none,
    };

    // The programs a session needs; a test skips when one of them is not installed.
    [[nodiscard]] static QString missingProgram();

    // Starts the server and the window manager and waits until the manager has announced
    // itself. Throws std::runtime_error when that fails.
    explicit X11Session(Manager manager = Manager::openbox);
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;
    ~X11Session();

    // ":N".
    [[nodiscard]] const QString &display() const { return m_display; }

    // Starts an X client on the display; it runs until the session ends or stopClients().
    void startClient(const QString &program, const QStringList &arguments = {});
    // Ends every client started so far and waits until the window manager lists no window but
    // this process's own, so a later test on the same display finds only its own clients'
    // windows. False when another window is still listed at the desktop deadline.
    [[nodiscard]] bool stopClients();
    // Runs a program (xdotool, xprop, wmctrl) on the display to its end; its standard output,
    // or throws when it fails.
    QString run(const QString &program, const QStringList &arguments);
    // The ids of the managed windows whose WM_CLASS class is `wmClass` (none without a manager).
    QStringList managedWindows(const QString &wmClass);
    // The first of them, waiting until there is one.
    QString waitForWindow(const QString &wmClass);
    // The ids of the shown windows that `xdotool search` finds with `criteria`.
    QStringList visibleWindows(const QStringList &criteria);
    // The one shown window whose name matches `namePattern`, waiting up to `timeoutMs` with the
    // event loop running; empty when there is not exactly one by then.
    QString waitForVisibleWindow(const QString &namePattern, int timeoutMs);
    // A property of `window` as xprop prints it.
    QString property(const QString &window, const QString &name);
    // Asks the window manager to activate `window` until `inFront` holds (by default: until it
    // is the manager's active window), asking again after a second, since a request that
    // comes while the manager is still taking the window on can be dropped. False when it does
    // not hold within the desktop deadline.
    bool activate(const QString &window, const std::function<bool()> &inFront = {});
    // The manager's active window as a number (xdotool and wmctrl write ids in different
    // bases); 0 when there is none.
    unsigned long long activeWindow();

    // The environment of a program on the display: this process's, with DISPLAY set.
    [[nodiscard]] QProcessEnvironment environment() const;

private:
    TemporaryFolder m_folder;
    QString m_display;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_clients;
};

} // namespace ombrel::test
