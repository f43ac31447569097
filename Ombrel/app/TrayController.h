#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace ombrel {

class AppModel;
class MenuBarView;
class TimerCommands;

// The tray icon: the drawn mark, the timer in its tooltip and accessible text, the panel on a
// left click and a menu of the commands on a right click.
class TrayController : public QObject
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> openDashboard;
        std::function<void()> quit;
    };

    TrayController(AppModel &model,
                   TimerCommands &commands,
                   Actions actions,
                   QObject *parent = nullptr);
    ~TrayController() override;

    void show();
    // Opens the panel beside the tray icon, or closes it when open.
    void togglePanel();

    // The icon's text as shown, and the view in the panel. The panel and the icon's menu are
    // windows of their own, "trayPanel" and "trayMenu".
    [[nodiscard]] QString toolTip() const { return m_text; }
    [[nodiscard]] MenuBarView *panelView() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshText();
    void refreshIcon();

    AppModel &m_model;
    Actions m_actions;
    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<QWidget> m_popup;
    MenuBarView *m_view = nullptr;
    QString m_text;
    // A click on the icon while the panel is open first closes it (the press lands outside
    // the popup); the click that follows must not open it again.
    QElapsedTimer m_sinceClosed;
};

} // namespace ombrel
