#pragma once

#include <QObject>

class QAction;

namespace ombrel {

class AppModel;

// The two timer commands of the menus, shared by the dashboard's menu and the tray's: "Start
// Focus" (Ctrl+Shift+F) and "Pause Timer" / "Resume Timer" (Ctrl+Shift+P), application-wide
// shortcuts whose title and enabled state follow the timer.
class TimerCommands : public QObject
{
    Q_OBJECT
public:
    explicit TimerCommands(AppModel &model, QObject *parent = nullptr);

    [[nodiscard]] QAction *startFocus() const { return m_startFocus; }
    [[nodiscard]] QAction *pauseResume() const { return m_pauseResume; }

private:
    void refresh();

    AppModel &m_model;
    QAction *m_startFocus = nullptr;
    QAction *m_pauseResume = nullptr;
};

} // namespace ombrel
