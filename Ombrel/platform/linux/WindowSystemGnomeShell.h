#pragma once

#include "platform/WindowSystem.h"

#include <QDBusConnection>
#include <QString>

#include <optional>
#include <vector>

class QTimer;

namespace ombrel::platform {

class AppIdentityResolver;

// The windows of a GNOME Shell session, through our Shell extension: it lists the windows and
// which one has the focus, minimises and activates them, and signals each change. Replies and
// signals are taken only from the connection owning org.gnome.Shell. Until the extension
// answers (it is loaded only when the Shell starts), nothing is observed.
class WindowSystemGnomeShell final : public WindowSystem
{
    Q_OBJECT

public:
    static constexpr auto kService = "org.gnome.Shell";
    static constexpr auto kObjectPath = "/org/ombrel/ShellBridge";
    static constexpr auto kInterface = "org.ombrel.ShellBridge1";

    // `resolver` must outlive this. Asks for the windows at once.
    WindowSystemGnomeShell(QDBusConnection bus, const AppIdentityResolver &resolver);

    [[nodiscard]] Capabilities capabilities() const override;
    // Says a log-out is needed while the extension, which a new session would start, is not
    // answering yet.
    [[nodiscard]] QString setupNote() const override;
    void setNeedsNewSession(bool needs);
    [[nodiscard]] std::optional<RunningApplication> frontApplication() const override;
    [[nodiscard]] std::vector<RunningApplication> runningApplications() const override;
    void hide(const QString &id) override;
    void unhide(const QString &id) override;
    void activate(const QString &id) override;
    void activateOwnWindow(const QWindow &window) override;
    bool open(const QString &id) override;

    // Activates the window of process `pid` titled `title`, as soon as the Shell lists it if it
    // does not yet, within a few seconds. Our own windows are found this way.
    void activateWindowOf(qint64 pid, const QString &title);

    struct Window
    {
        quint32 sequence = 0; // the Shell's id of the window
        QString title;
        qint64 pid = 0;
        std::optional<RunningApplication> application;
        bool minimized = false;
    };
    [[nodiscard]] const std::vector<Window> &windows() const { return m_windows; }

Q_SIGNALS:
    // A list of windows came in.
    void listed();

private Q_SLOTS:
    void changed();

private:
    void refresh();
    [[nodiscard]] std::vector<quint32> windowsOf(const QString &id) const;
    // Asks the Shell to minimise or restore every window of `id`; false when it has none.
    bool setMinimized(const QString &id, bool minimized);
    // Activates the window asked for by activateWindowOf once it is listed.
    void activatePending();

    QDBusConnection m_bus;
    const AppIdentityResolver &m_resolver;
    QTimer *m_retry = nullptr;
    bool m_answering = false;
    bool m_needsNewSession = false;
    bool m_inFlight = false;
    bool m_again = false;
    std::vector<Window> m_windows;
    std::optional<RunningApplication> m_front;
    struct PendingActivation
    {
        qint64 pid = 0;
        QString title;
    };
    std::optional<PendingActivation> m_pending;
    QTimer *m_pendingExpiry = nullptr;
};

} // namespace ombrel::platform
