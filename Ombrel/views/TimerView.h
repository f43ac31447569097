#pragma once

#include "views/SessionDots.h"
#include "views/TimerCardState.h"
#include "views/ViewServices.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel {

class AppModel;
class AscentView;
class BlockingLine;
class BrandedButton;
class BreathCue;
class ProfileSelectionView;
class QuietLandscape;
class SessionDots;
class TaskLine;
class TimerCardFrame;

// The timer card, compact in the tray panel and full on the Today page. Keeps no state of its
// own: every refresh reads the model, and every control calls one model operation. A refresh
// touches only what changed, so the heartbeat costs a few label updates.
class TimerView : public QWidget
{
    Q_OBJECT

public:
    TimerView(AppModel &model,
              bool compact,
              const ViewServices &services = {},
              QWidget *parent = nullptr);

    void refresh();

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] TaskLine *taskLine() const { return m_taskLine; }
    [[nodiscard]] QLabel *kindLabel() const { return m_kind; }
    [[nodiscard]] QLabel *stateLabel() const { return m_state; }
    [[nodiscard]] QLabel *remainingLabel() const { return m_remaining; }
    [[nodiscard]] QPushButton *firstButton() const;
    [[nodiscard]] QPushButton *secondButton() const { return m_second; }
    [[nodiscard]] QLabel *durationsLabel() const { return m_durations; }
    [[nodiscard]] BreathCue *breathCue() const { return m_breath; }
    [[nodiscard]] QPushButton *startNowButton() const;
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] BlockingLine *blockingLine() const { return m_blocking; }
    [[nodiscard]] ProfileSelectionView *profiles() const { return m_profiles; }
    [[nodiscard]] QLabel *runningProfileLabel() const { return m_runningProfile; }
    [[nodiscard]] QLabel *elapsedLabel() const { return m_elapsed; }
    [[nodiscard]] QProgressBar *progressBar() const { return m_progress; }
    [[nodiscard]] SessionDots *sessionDots() const { return m_dots; }
    [[nodiscard]] QLabel *sessionsLabel() const { return m_sessionsText; }
    [[nodiscard]] QLabel *longBreakLabel() const { return m_longBreak; }
    [[nodiscard]] AscentView *ascent() const { return m_ascent; }
    [[nodiscard]] QuietLandscape *landscape() const { return m_landscape; }
    [[nodiscard]] TimerCard::Background background() const { return m_background; }
    [[nodiscard]] bool mountainReady() const { return m_mountainReady; }
    [[nodiscard]] bool showsBreath() const;
    [[nodiscard]] bool showsRunningGroup() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run(TimerCard::Action action);
    void refreshRemaining(const QString &text);

    AppModel &m_model;
    bool m_compact;
    ViewServices m_services;
    TimerCard::Controls m_controls;
    TimerCard::Background m_background = TimerCard::Background::ascent;
    bool m_mountainReady = false;

    TaskLine *m_taskLine;
    TimerCardFrame *m_card;
    AscentView *m_ascent;
    QuietLandscape *m_landscape = nullptr;
    QWidget *m_breathGroup;
    BreathCue *m_breath = nullptr;
    BrandedButton *m_startNow;
    QPushButton *m_cancel;
    QWidget *m_normalGroup;
    QLabel *m_kind;
    QLabel *m_state;
    QLabel *m_remaining;
    BrandedButton *m_first;
    QPushButton *m_second;
    QLabel *m_durations = nullptr;
    BlockingLine *m_blocking;
    ProfileSelectionView *m_profiles;
    QWidget *m_runningGroup;
    QLabel *m_runningProfile;
    QLabel *m_elapsed;
    QProgressBar *m_progress;
    QWidget *m_dotsRow = nullptr;
    SessionDots *m_dots = nullptr;
    QLabel *m_sessionsText = nullptr;
    QLabel *m_longBreak = nullptr;
};

// The card proper: its content over a background that fills it from the top trailing corner.
class TimerCardFrame : public QWidget
{
    Q_OBJECT

public:
    TimerCardFrame(bool compact, QWidget *parent = nullptr);
    // Widgets laid behind the content; they take no input.
    void addBackground(QWidget *background);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBackgrounds();

    bool m_compact;
    std::vector<QWidget *> m_backgrounds;
};

} // namespace ombrel
