#pragma once

#include "model/Destination.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ombrel {

class AppModel;

// The tray panel: the compact timer card, today's focus and Pomodoros, the buttons that open
// the dashboard at a destination, quit, and the tracking switch.
class MenuBarView : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        // Opens the dashboard window (or brings it forward) and activates it.
        std::function<void()> openDashboard;
        // Ends the application through its normal termination.
        std::function<void()> quit;
    };

    MenuBarView(AppModel &model, Actions actions, QWidget *parent = nullptr);

    // Puts the timer card at the top of the panel (the view takes it).
    void setTimerCard(QWidget *card);

    // Sets the destination, then opens the dashboard.
    void open(Destination destination);

Q_SIGNALS:
    // After an action that leaves the panel (open, quit).
    void done();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void applyPalette();

    AppModel &m_model;
    Actions m_actions;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_divider = nullptr;
    QLabel *m_totals = nullptr;
    std::vector<QPushButton *> m_navigation;
    QToolButton *m_quit = nullptr;
    QPushButton *m_tracking = nullptr;
};

} // namespace ombrel
