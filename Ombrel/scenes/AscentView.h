#pragma once

#include "AppearanceScheme.h"
#include "PomodoroEngine.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ombrel {

namespace platform {
class MotionPreference;
class Uptime;
} // namespace platform

// The running timer as a climb: the mountain on the right of the widget and the hiker walking
// up the trail as the session's elapsed time approaches its plan. Redrawn from the uptime on
// every frame (at most 24 a second) while it can be seen, the timer runs and motion is
// allowed; the full layout also stops while its window is not active.
class AscentView : public QWidget
{
    Q_OBJECT
public:
    // `uptime` must outlive the view; `motion` may be null (motion allowed).
    AscentView(const platform::Uptime &uptime,
               platform::MotionPreference *motion,
               QWidget *parent = nullptr);

    // Any change of the timer redraws the figure in its new place.
    void setTimer(const PomodoroEngine &timer);
    void setCompact(bool compact);

    // Whether the frame timeline runs now.
    [[nodiscard]] bool isAnimating() const { return m_frames.isActive(); }

    // The climb progress of `timer` at `uptime`, 0 to 1: without a session 1 when a break is
    // due (the figure waits at the summit), else 0; otherwise elapsed over plan, clamped, with
    // a result that is not a number counting as 0.
    [[nodiscard]] static double climbProgress(const PomodoroEngine &timer, double uptime);

    struct Layout
    {
        QRectF scene;      // the mountain's frame
        double figure = 0; // the hiker's size g
    };
    [[nodiscard]] static Layout layout(QSizeF size, bool compact);

    // Draws the scene as the view does at `uptime`.
    static void paint(QPainter &painter,
                      QSizeF size,
                      const PomodoroEngine &timer,
                      double uptime,
                      bool compact,
                      bool animating,
                      ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool shouldAnimate() const;
    void updateTimeline();

    const platform::Uptime &m_uptime;
    QPointer<platform::MotionPreference> m_motion;
    PomodoroEngine m_timer;
    bool m_compact = false;
    bool m_visible = false;
    QTimer m_frames;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace ombrel
