#pragma once

#include "AppearanceScheme.h"
#include "Date.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace ombrel {

class AppBlocker;
class AppIconProvider;
class AppIdentityView;
class AppModel;
class BreathScene;

namespace platform {
class Announcer;
class MotionPreference;
class Scheduler;
class WallClock;
} // namespace platform

// What the pause panel shows: the paused application, the hiker where the session has got to
// under a still moon, and an invitation to one short breath before deciding. Every way back
// (Return after a breath, the way-back button, Escape) calls only AppBlocker::resume; the way
// on calls only AppBlocker::openAnyway. The scene never closes its panel or touches the timer.
// Its parts are named after what they show: "pauseHeader", "pauseHeading", "pauseSentence",
// the buttons "pausePrimary", "pauseBack", "pauseAgain" and "pauseOpen", and the breath's scene
// "pauseBreathScene" while a breath runs.
class PauseScene : public QWidget
{
    Q_OBJECT
public:
    struct Ports
    {
        platform::MotionPreference *motion = nullptr; // none: motion allowed
        platform::Announcer *announcer = nullptr;
        AppIconProvider *icons = nullptr; // none: the installed provider
        // Required: the breath's start and its steps.
        platform::WallClock *clock = nullptr;
        platform::Scheduler *scheduler = nullptr;
    };

    // `blocker`, `model` and the ports must outlive the scene.
    PauseScene(AppBlocker &blocker,
               AppModel &model,
               Ports ports,
               bool breathed = false,
               QWidget *parent = nullptr);
    ~PauseScene() override;

    // ---- The texts and measures of the scene
    [[nodiscard]] static int minutesLeft(double remainingSeconds);
    [[nodiscard]] static QString minutesSentence(int minutes);
    [[nodiscard]] static QString heading(bool breathed, bool taskEnabled, const QString &task);
    [[nodiscard]] static QString backLabel(bool taskEnabled, const QString &task);
    // The heading's serif: 44 points, or 32 for a heading of more than 30 characters (as the
    // reader counts them, so an emoji is one); tracking to match.
    [[nodiscard]] static QFont headingFont(const QString &heading);
    [[nodiscard]] static QRectF landscapeRect(QSizeF size);
    // The hiker standing on the trail at `progress` (0 to 1), over the mountain, in `frame`.
    static void
    paintLandscape(QPainter &painter, const QRectF &frame, double progress, ColorScheme scheme);

    // ---- The breath: taken once at least, running (opening, open or closing), open
    [[nodiscard]] bool breathed() const { return m_breathed; }
    [[nodiscard]] bool isBreathing() const { return m_breath.has_value(); }
    [[nodiscard]] bool isBreathOpen() const { return m_open; }

    // The actions of the buttons and keys.
    void startBreath();
    void primaryAction();

    // The breath must have come on screen this long after it began, or it is abandoned: a
    // breath that never opens would leave the scene without a working control.
    static constexpr double kOpenWatchdog = 1.0;

Q_SIGNALS:
    // The breath is over (completed or abandoned) and the scene shows its controls again.
    void breathEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] bool reduceMotion() const;
    [[nodiscard]] double progress() const;
    void openBreath();
    void finishBreath();
    void endBreath();
    void refresh();
    void relayout();
    void fadeColumn(double to, double duration, double delay);
    void focusHeading();

    AppBlocker &m_blocker;
    AppModel &m_model;
    Ports m_ports;
    std::optional<Date> m_breath;
    bool m_open = false;
    bool m_closing = false;
    bool m_breathed;
    std::uint64_t m_breathGeneration = 0; // timers of an older breath find it changed
    QPointer<BreathScene> m_breathScene;

    QWidget *m_column;
    QGraphicsOpacityEffect *m_columnOpacity;
    QPropertyAnimation *m_columnFade = nullptr;
    QWidget *m_header;
    AppIdentityView *m_icon = nullptr;
    QString m_iconFor;
    QLabel *m_name;
    QLabel *m_heading;
    QLabel *m_sentence;
    QPushButton *m_primary;
    QPushButton *m_back;
    QPushButton *m_again;
    QPushButton *m_wayOn;
    double m_shownProgress = -1;
    std::optional<ColorScheme> m_scheme;
};

} // namespace ombrel
