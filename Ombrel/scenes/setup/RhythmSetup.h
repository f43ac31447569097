#pragma once

#include "scenes/BreathScene.h"
#include "scenes/Tween.h"
#include "scenes/setup/RhythmSetupFlow.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace ombrel {

class BreathScene;
class SetupBackButton;
class SetupCapsuleButton;
class SetupColumn;
class SetupVeil;
class SetupTextButton;

// The rhythm setup: a fixed 754 × 560 sheet with the brand, a small landscape whose walker climbs
// as the user advances and the step dots on the left, and on the right the top bar, the page of
// the step and the buttons. The welcome breath opens out of the little landscape. The setup
// never changes the preferences itself: it hands its result to the inputs' save function and
// stays open until its host closes it.
class RhythmSetup : public QWidget
{
    Q_OBJECT
public:
    // What the breath scene takes (clock and scheduler required, outliving the setup), and the
    // language of the texts; none takes the process's pick.
    struct Ports : BreathScene::Ports
    {
        std::optional<bool> spanish;
    };
    // Builds the apps step's chooser over `selection`; it reports every change of the list.
    using AppsPicker = std::function<QWidget *(const std::vector<BlockedApp> &selection,
                                               std::function<void(std::vector<BlockedApp>)> changed,
                                               QWidget *parent)>;

    static constexpr QSize kSize{754, 560};
    static constexpr int kColumnWidth = 340;
    static constexpr int kLandscapeHeight = 190;

    RhythmSetup(RhythmSetupInputs inputs,
                Ports ports,
                AppsPicker appsPicker = {},
                QWidget *parent = nullptr);
    ~RhythmSetup() override;

    [[nodiscard]] const RhythmSetupFlow &flow() const { return m_flow; }
    [[nodiscard]] bool reduceMotion() const;

    // The buttons' operations.
    void move(int delta);
    void primaryAction();
    void skip();
    void startBreath();

    // The left landscape's rectangle in the setup's coordinates.
    [[nodiscard]] QRectF landscapeRect() const;
    // The left landscape's animated values now.
    [[nodiscard]] double walkerProgress() const { return m_progress.value(); }
    [[nodiscard]] double landscapeOpacity() const { return m_landscapeOpacity.value(); }

Q_SIGNALS:
    // The user closed a reviewing sheet from the window manager: leave without a rhythm.
    void dismissRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class SetupColumn;
    friend class SetupVeil;

    void buildFrame();
    void rebuildPage(bool animated);
    void buildWelcome(QVBoxLayout *layout);
    void buildAids(QVBoxLayout *layout);
    void buildApps(QVBoxLayout *layout);
    void buildSession(QVBoxLayout *layout);
    void buildDay(QVBoxLayout *layout);
    void buildPrivacy(QVBoxLayout *layout);
    void buildReview(QVBoxLayout *layout);
    QLabel *addNote(QVBoxLayout *layout, const QString &text);
    void refreshControls();
    void refreshLandscape(double duration);
    void afterAidsChanged();
    void focusHeading();
    void openBreath();
    void finishBreath();
    void fadeContent(double to, double duration, const QEasingCurve &curve, double delay);
    void tickFrames();
    [[nodiscard]] double motionDuration(double normal, double reduced) const;

    RhythmSetupFlow m_flow;
    Ports m_ports;
    AppsPicker m_appsPicker;
    bool m_spanish;

    QWidget *m_contentWidget = nullptr;
    SetupVeil *m_contentVeil = nullptr;
    SetupColumn *m_column = nullptr;
    SetupBackButton *m_back = nullptr;
    QLabel *m_counter = nullptr;
    SetupTextButton *m_skip = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr;
    QLabel *m_heading = nullptr;
    SetupVeil *m_pageVeil = nullptr;
    QLabel *m_failure = nullptr;
    SetupCapsuleButton *m_primary = nullptr;
    SetupTextButton *m_secondary = nullptr;
    QLabel *m_customNote = nullptr;
    QPointer<BreathScene> m_breathScene; // "setupBreathScene" while a breath runs

    Tween m_progress;
    Tween m_flag;
    Tween m_cairns;
    Tween m_prints;
    Tween m_mist;
    Tween m_moon;
    Tween m_landscapeOpacity{1};
    Tween m_content{1};
    Tween m_pageOpacity{1};
    Tween m_breathProgress;
    QTimer m_frames;
};

} // namespace ombrel
