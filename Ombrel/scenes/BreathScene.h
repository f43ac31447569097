#pragma once

#include "AppearanceScheme.h"
#include "BreathGuide.h"
#include "Date.h"
#include "scenes/Tween.h"

#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPushButton;
class QGraphicsOpacityEffect;

namespace ombrel {

class BreathWords;

namespace platform {
class Announcer;
class MotionPreference;
class Scheduler;
class WallClock;
} // namespace platform

// Paints a landscape into the rectangle it is given.
using LandscapePainter = std::function<void(QPainter &, const QRectF &)>;

// The full form of the breath, laid over a window: the caller's landscape slides from where it
// was shown to the lower part of the scene, the moon moves from its place in that landscape to
// the upper middle and breathes, the word stands below it and a quiet Continue (also Escape)
// leaves early. Everything is computed from the time since `start`; after the guide's
// duration `finished` is emitted. Under reduce motion the stage is always open with a still,
// half-full moon, and the whole scene only fades in and out with the caller's `open`.
class BreathScene : public QWidget
{
    Q_OBJECT
public:
    struct Ports
    {
        const platform::WallClock *clock = nullptr; // required, outlives the scene
        platform::Scheduler *scheduler = nullptr;   // required, outlives the scene
        platform::MotionPreference *motion = nullptr;
        platform::Announcer *announcer = nullptr;
    };

    BreathScene(Ports ports,
                Date start,
                QRectF origin,
                LandscapePainter landscape,
                const BreathGuide &guide = BreathGuide::welcome(),
                QWidget *parent = nullptr);

    // A new start is a new breath: its phases and its finishing wait begin again.
    void setStart(Date start);
    [[nodiscard]] Date start() const { return m_start; }
    void setOrigin(const QRectF &origin);

    // The caller's open flag, changed over `duration` seconds along `curve` (0: at once).
    void setOpen(bool open, double duration = 0, const QEasingCurve &curve = Tween::easeInOut());
    [[nodiscard]] bool isOpen() const { return m_open; }

    [[nodiscard]] QPushButton &continueButton() const { return *m_continue; }
    // The opacity of the word and button, and of the whole scene, now.
    [[nodiscard]] double overlayOpacity() const { return m_overlay.value(); }
    [[nodiscard]] double sceneOpacity() const { return m_scene.value(); }
    [[nodiscard]] double stageOpen() const;

    struct StageGeometry
    {
        QRectF landscape;
        QRectF moon; // the moon rectangle; the dust canvas is SetupMoon::halo times it
    };
    [[nodiscard]] static StageGeometry
    stageGeometry(QSizeF size, const QRectF &origin, double open);
    // Paints the stage: the landscape, then the moon over it, loose by `open`.
    static void paintStage(QPainter &painter,
                           QSizeF size,
                           const QRectF &origin,
                           double open,
                           double fullness,
                           double time,
                           const LandscapePainter &landscape,
                           ColorScheme scheme);

    // The word's font for a scene `width` wide: 44-point serif above 1000, else the large
    // title's 26.
    [[nodiscard]] static QFont wordFont(double width);

Q_SIGNALS:
    // The scene came on screen: the caller now opens it.
    void opened();
    // Continue or Escape was pressed, or the guide's time is over.
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    [[nodiscard]] bool reduceMotion() const;
    [[nodiscard]] double elapsed() const;
    void refreshWord();
    void scheduleFinish();
    void updateFrames();
    void applyOverlay();
    void layoutOverlay();

    Ports m_ports;
    Date m_start;
    QRectF m_origin;
    LandscapePainter m_landscape;
    const BreathGuide &m_guide;
    bool m_open = false;
    bool m_visible = false;
    Tween m_stage{0};
    Tween m_overlay{0};
    Tween m_scene{1};
    QWidget *m_layer;
    QGraphicsOpacityEffect *m_layerOpacity;
    BreathWords *m_words;
    QPushButton *m_continue;
    QTimer m_frames;
    QTimer m_wordTick;
    QPointer<QObject> m_finishToken;
};

} // namespace ombrel
