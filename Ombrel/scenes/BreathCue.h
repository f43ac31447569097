#pragma once

#include "BreathGuide.h"
#include "Date.h"
#include "scenes/MoonDust.h"

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace ombrel {

class BreathWords;

namespace platform {
class Announcer;
class MotionPreference;
class WallClock;
} // namespace platform

// The small form of the breath: the grain moon breathing above the word of the phase, computed
// from the time since `start`, so the breath survives redraws. The moon redraws at most 30
// times a second and not at all under reduce motion, where it stays half full and still; the
// word follows a timeline of quarter seconds from the start.
class BreathCue : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        const BreathGuide *guide = &BreathGuide::session();
        double height = 150;       // side of the moon's square, points
        std::optional<QFont> font; // the word's; a 17-point title by default
        Qt::Alignment alignment = Qt::AlignHCenter;
    };

    // The clock must outlive the cue; `motion` and `announcer` may be null.
    BreathCue(const platform::WallClock &clock,
              platform::MotionPreference *motion,
              platform::Announcer *announcer,
              Date start,
              Options options,
              QWidget *parent = nullptr);

    // A new start restarts the breath from its first phase.
    void setStart(Date start);
    [[nodiscard]] Date start() const { return m_start; }

    // Seconds since the start, never negative.
    [[nodiscard]] double elapsed() const;
    [[nodiscard]] bool isAnimating() const { return m_frames.isActive(); }

    // The moon at `elapsed`: half full and still under reduce motion.
    [[nodiscard]] static MoonDust moonAt(const BreathGuide &guide, double elapsed, bool reduce);

    [[nodiscard]] QSize sizeHint() const override;

    // Brings the word up to the clock (the quarter-second timeline calls it).
    void refreshWord();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    [[nodiscard]] bool reduceMotion() const;
    [[nodiscard]] QRectF moonRect() const;
    void updateTimelines();
    void scheduleWordTick();

    const platform::WallClock &m_clock;
    QPointer<platform::MotionPreference> m_motion;
    Date m_start;
    Options m_options;
    BreathWords *m_words;
    QTimer m_frames;
    QTimer m_wordTick;
    bool m_visible = false;
};

} // namespace ombrel
