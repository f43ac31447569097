#pragma once

#include <QFlags>
#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

class QWindow;

#include <optional>
#include <vector>

namespace ombrel::platform {

// An application with at least one window: its desktop-entry id without ".desktop" (the
// "bundle identifier" everything is keyed by), its display name and its process.
struct RunningApplication
{
    QString id;
    QString name; // the entry's name; the id when the application has none
    qint64 pid = 0;

    bool operator==(const RunningApplication &) const = default;
};

// The desktop's windows as the application sees them: which application is in front, which
// run, and the few things it may do to them. Lives on the GUI thread; its signals are emitted
// there. Window properties come from other programs, so every text in here is outside text.
class WindowSystem : public QObject
{
    Q_OBJECT

public:
    enum class Capability {
        observeFrontApplication = 0x1, // frontApplication and applicationActivated work
        hideApplications = 0x2,        // hide, unhide and activate work
        placeOwnWindows = 0x4,         // our own windows keep the place and level we give them
        // Our windows take the keyboard only when the desktop makes them active, which
        // activateOwnWindow asks it to do (a compositor that keeps its own idea of the front).
        activateOwnWindows = 0x8,
    };
    Q_DECLARE_FLAGS(Capabilities, Capability)

    using QObject::QObject;

    // What this desktop lets us do. Without observeFrontApplication there is no front
    // application, and tracking reports itself unavailable instead of recording wrong data.
    [[nodiscard]] virtual Capabilities capabilities() const = 0;

    // Why the front application cannot be seen yet, when the user can do something about it
    // (a status line); empty when there is nothing to say.
    [[nodiscard]] virtual QString setupNote() const { return {}; }

    // The application of the active window, or none (no active window, or it cannot be told).
    [[nodiscard]] virtual std::optional<RunningApplication> frontApplication() const = 0;
    // The applications with windows, each once, in no particular order.
    [[nodiscard]] virtual std::vector<RunningApplication> runningApplications() const = 0;

    // Minimises every window of the application / shows them again / brings it to the front.
    // An application that is not running is left alone.
    virtual void hide(const QString &id) = 0;
    virtual void unhide(const QString &id) = 0;
    virtual void activate(const QString &id) = 0;
    // Where the application's front-most window is on the desktop, in the global coordinates
    // of our own windows; none when it has no window or the desktop does not say.
    [[nodiscard]] virtual std::optional<QRect> applicationFrame(const QString &id) const
    {
        (void)id;
        return std::nullopt;
    }
    // The icon the application's windows carry, in every size they give; null when none carries
    // one or the desktop does not say. Reading it may cost round trips to the display: ask when
    // the icon is needed and keep the answer.
    [[nodiscard]] virtual QIcon applicationIcon(const QString &id) const
    {
        (void)id;
        return {};
    }
    // Makes `window`, one of our own top-level windows, the active one with the keyboard, past
    // the desktop's focus-stealing prevention; a window not mapped yet is activated once it is,
    // if that is soon. Does nothing without activateOwnWindows.
    virtual void activateOwnWindow(const QWindow &window) { (void)window; }
    // Launches the application from its desktop entry; false when there is no such entry or it
    // could not be started.
    virtual bool open(const QString &id) = 0;

Q_SIGNALS:
    // Another window became active. Carries nothing: the receiver reads frontApplication, so an
    // extra or repeated signal is harmless.
    void applicationActivated();
};

} // namespace ombrel::platform

Q_DECLARE_OPERATORS_FOR_FLAGS(ombrel::platform::WindowSystem::Capabilities)
