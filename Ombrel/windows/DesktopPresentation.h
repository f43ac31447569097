#pragma once

#include "TimerDisplay.h"
#include "model/Presentation.h"
#include "services/TimerStatePublisher.h"
#include "store/DesktopWidgetSize.h"
#include "windows/DesktopTimerWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>
#include <string_view>

namespace ombrel {

namespace platform {
class DefaultsStore;
class OwnWindowHints;
class ScreenList;
class SharedContainer;
class TaskbarPresence;
class TimelineReloader;
class WallClock;
} // namespace platform

// What shows the timer outside the application's windows: the floating desktop timer, the
// application-wide appearance and taskbar entry, and the timer state shared with the widget.
// One per process, on the GUI thread.
class DesktopPresentation final : public QObject, public Presentation
{
    Q_OBJECT
public:
    // The defaults entry that remembers where the user left the desktop timer.
    static constexpr std::string_view kAutosaveName = "OmbrelDesktopTimer";
    static constexpr int kSaveDelayMilliseconds = 400;

    // Not owned; each must outlive the presentation.
    struct Ports
    {
        platform::SharedContainer *container = nullptr;
        platform::TimelineReloader *reloader = nullptr;
        platform::DefaultsStore *defaults = nullptr;
        platform::ScreenList *screens = nullptr;
        platform::OwnWindowHints *hints = nullptr;
        platform::TaskbarPresence *taskbar = nullptr;
    };

    // The settings update() applies.
    struct Settings
    {
        Appearance appearance = Appearance::system;
        bool showInTaskbar = true;
        DesktopWidgetSize desktopTimer = DesktopWidgetSize::off;
    };

    explicit DesktopPresentation(const Ports &ports, QObject *parent = nullptr);
    ~DesktopPresentation() override;

    // Redraws the desktop timer on every change of `model`, and hands the messages of failures
    // to it; `clock` is the model's wall clock, which places the running timer's deadline. Call
    // once, before the model starts; both must outlive the presentation.
    void attach(AppModel &model, const platform::WallClock &clock);

    // Presentation: the settings of `model`'s preferences, and its timer state.
    void update(const AppModel &model) override;
    void publish(const AppModel &model) override;

    // The timer as `model` has it at the wall-clock date `now`: a deadline only while running.
    [[nodiscard]] static TimerDisplay display(const AppModel &model, Date now);

    // Applies the appearance, the taskbar entry and the desktop timer. A new timer opens at its
    // remembered place (never in preview, which neither reads nor records one), else inset from
    // the primary screen's corner; every timer is then kept on a screen.
    void apply(const Settings &settings, bool preview);
    // Writes `state` for the widget unless in preview.
    void publish(const TimerDisplay &state, bool preview);
    // What the desktop timer shows.
    void showOnPanel(const std::optional<TimerDisplay> &state, Date now);

    [[nodiscard]] const std::optional<TimerDisplay> &lastState() const
    {
        return m_publisher.lastState();
    }

Q_SIGNALS:
    // A failure the user must be told about.
    void errorRaised(const QString &message);

private:
    void createPanel();
    void dropPanel();
    [[nodiscard]] std::optional<QPoint> savedPosition() const;
    void savePosition();

    Ports m_ports;
    const platform::WallClock *m_clock = nullptr; // set by attach
    TimerStatePublisher m_publisher;
    QPointer<DesktopTimerWindow> m_panel; // the window "desktopTimer" while it is shown
    bool m_recordsPosition = false;
    std::optional<QPoint> m_savedPosition; // what the defaults hold, as far as we know
    QTimer m_saveTimer;
    TimerWidgetFace m_face;
};

} // namespace ombrel
