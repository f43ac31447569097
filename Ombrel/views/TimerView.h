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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run(TimerCard::Action action);
    void refreshRemaining(const QString &text);

    AppModel &m_model;
    bool m_compact;
    ViewServices m_services;
    TimerCard::Controls m_controls;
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
