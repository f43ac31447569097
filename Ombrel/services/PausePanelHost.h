#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel {

class AppBlocker;

// One open pause panel, as the blocker drives it. The blocker owns the timing: it asks for an
// opacity change and decides itself, by its own timer, when the change is over, so a lost
// animation never keeps a panel on screen.
class PausePanelWindow
{
public:
    virtual ~PausePanelWindow() = default;

    // Changes the panel's opacity to `opacity` over `seconds`.
    virtual void fadeTo(double opacity, double seconds) = 0;
    // Raises the panel and gives it the keyboard: by a grab, without activating it, or where
    // the desktop activates our windows for us, by having it made the active window.
    virtual void makeKey() = 0;
    // Takes the panel off the screen and lets go of its scene and the keyboard.
    virtual void close() = 0;
};

// Makes pause panels: where one goes and the panel itself.
class PausePanelHost
{
public:
    virtual ~PausePanelHost() = default;

    // The screen to cover while `appId` is in front; none when there is no screen at all.
    [[nodiscard]] virtual std::optional<QRect> screenFor(const QString &appId) = 0;
    // A panel over `screen`, shown at opacity 0, hosting the pause scene of `blocker`; none
    // when it cannot be made.
    [[nodiscard]] virtual std::unique_ptr<PausePanelWindow> open(AppBlocker &blocker,
                                                                 const QRect &screen) = 0;
};

} // namespace ombrel
