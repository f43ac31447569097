#include "app/TrayController.h"

#include "SystemColorScheme.h"
#include "app/ShellState.h"
#include "app/TimerCommands.h"
#include "model/AppModel.h"
#include "scenes/OmbrelMark.h"
#include "views/MenuBarView.h"
#include "views/ViewKit.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

namespace ombrel {

namespace {

// The popup that holds the panel; it remembers when it closed.
class PanelPopup : public QWidget
{
public:
    PanelPopup(QElapsedTimer &sinceClosed)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
        , m_sinceClosed(sinceClosed)
    {
        setObjectName(QStringLiteral("trayPanel"));
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        m_sinceClosed.start();
    }

private:
    QElapsedTimer &m_sinceClosed;
};

} // namespace

TrayController::TrayController(AppModel &model,
                               TimerCommands &commands,
                               Actions actions,
                               QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_actions(std::move(actions))
{
    m_menu = new QMenu();
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    auto *open = m_menu->addAction(QStringLiteral("Open Tarvel Focus"));
    open->setObjectName(QStringLiteral("trayOpen"));
    connect(open, &QAction::triggered, this, [this] {
        if (m_actions.openDashboard)
            m_actions.openDashboard();
    });
    m_menu->addSeparator();
    m_menu->addAction(commands.startFocus());
    m_menu->addAction(commands.pauseResume());
    m_menu->addSeparator();
    auto *quit = m_menu->addAction(QStringLiteral("Quit Tarvel Focus"));
    quit->setObjectName(QStringLiteral("trayQuit"));
    connect(quit, &QAction::triggered, this, [this] {
        if (m_actions.quit)
            m_actions.quit();
    });

    auto *popup = new PanelPopup(m_sinceClosed);
    m_popup = popup;
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MenuBarView::Actions panelActions;
    panelActions.openDashboard = m_actions.openDashboard;
    panelActions.quit = m_actions.quit;
    m_view = new MenuBarView(model, panelActions, popup);
    layout->addWidget(m_view);
    connect(m_view, &MenuBarView::done, popup, &QWidget::hide);

    m_icon = new QSystemTrayIcon(this);
    m_icon->setContextMenu(m_menu);
    connect(m_icon,
            &QSystemTrayIcon::activated,
            this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    togglePanel();
            });

    connect(&m_model, &AppModel::timerChanged, this, &TrayController::refreshText);
    connect(&m_model, &AppModel::nowChanged, this, &TrayController::refreshText);
    connect(&AppearanceResolver::instance(),
            &AppearanceResolver::changed,
            this,
            &TrayController::refreshIcon);
    refreshIcon();
    refreshText();
}

TrayController::~TrayController()
{
    delete m_popup;
    delete m_menu;
}

void TrayController::show()
{
    m_icon->show();
}

QWidget *TrayController::panel() const
{
    return m_popup;
}

void TrayController::togglePanel()
{
    if (!m_popup)
        return;
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    if (m_sinceClosed.isValid() && m_sinceClosed.elapsed() < 250)
        return;
    const QPoint cursor = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_popup->adjustSize();
    const QRect available =
        screen ? screen->availableGeometry() : QRect(QPoint(0, 0), m_popup->size());
    const QRect iconArea = m_icon->geometry();
    // An icon that knows its place (an embedded tray) anchors the panel; otherwise the pointer.
    const QPoint anchor =
        iconArea.isValid() ? QPoint(iconArea.center().x(), iconArea.bottom()) : cursor;
    m_popup->setGeometry(panelGeometry(anchor, m_popup->size(), available));
    m_popup->show();
    m_popup->activateWindow();
}

void TrayController::refreshText()
{
    const QString text = trayText(m_model.timer().phase(), m_model.windowTitle());
    if (text == m_text)
        return;
    m_text = text;
    // The remaining time sits beside the user's texts: shown as typed, never read as markup.
    m_icon->setToolTip(ViewKit::plainToolTip(text));
}

void TrayController::refreshIcon()
{
    // Trays do not tint their icons: dark strokes for a light desktop, light ones for a dark.
    m_icon->setIcon(trayMarkIcon(AppearanceResolver::instance().systemScheme()));
}

} // namespace ombrel
