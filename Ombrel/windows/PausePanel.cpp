/*
 * Covers a screen with a window that holds a PauseScene, and picks that screen. PausePanels::open
 * builds the window fully transparent; its caller then drives it with fadeTo, makeKey and close. A
 * non-null m_activator selects a managed full-screen window that is activated, otherwise the
 * window bypasses the window manager, and this choice is fixed at construction. Panel, scene and
 * fade are held by QPointer, so the methods notice when one is gone.
 */
#include "windows/PausePanel.h"

#include "AppearanceScheme.h"
#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "model/AppModel.h"
#include "platform/WindowSystem.h"
#include "services/AppBlocker.h"
#include "windows/PauseScene.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

namespace ombrel {

namespace {

// Where the desktop can be told to activate our windows, the panel is one it manages, so that
// it can be made active and given the keyboard; elsewhere it bypasses the window manager.
Qt::WindowFlags panelFlags(bool managed)
{
    const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    return managed ? flags : flags | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
}

class PanelWidget final : public QWidget
{
public:
    explicit PanelWidget(bool managed)
        : QWidget(nullptr, panelFlags(managed))
    {
        // Showing the panel does not activate it; makeKey is the step that takes the keyboard.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose, false);
        setObjectName(QStringLiteral("pausePanel"));
    }
};

class Window final : public PausePanelWindow
{
public:
    Window(AppBlocker &blocker,
           AppModel &model,
           const QRect &screen,
           PauseScene::Ports ports,
           platform::WindowSystem *activator)
        : m_panel(new PanelWidget(activator != nullptr))
        , m_activator(activator)
    {
        m_panel->setWindowTitle(localized(QStringLiteral("Pausa de Tarvel Focus"),
                                          QStringLiteral("Tarvel Focus pause")));
        applyAppearance(m_panel, model.preferences().appearance);
        QPalette palette = m_panel->palette();
        // Colours the panel's own background; the scene on top fills itself with the same paper
        // whenever it paints.
        palette.setColor(QPalette::Window, OmbrelTheme::paper().resolve(drawingScheme(m_panel)));
        m_panel->setPalette(palette);
        m_panel->setAutoFillBackground(true);
        m_scene = new PauseScene(blocker, model, ports, false, m_panel);
        m_panel->setGeometry(screen);
        m_scene->setGeometry(QRect(QPoint(0, 0), screen.size()));
        // Set before the panel is shown, so it appears invisible and fadeTo brings it in without a
        // flash.
        m_panel->setWindowOpacity(0);
        if (m_activator != nullptr) {
            // A full-screen window the compositor keeps above its own panels.
            m_panel->showFullScreen();
        } else {
            m_panel->show();
            // Repeated after show, so the panel ends up on `screen` even if showing it changed its
            // geometry.
            m_panel->setGeometry(screen);
        }
    }

    ~Window() override
    {
        if (m_panel) {
            // The grab is released only if it is still the scene's, so a grab taken by another
            // widget is left alone.
            if (m_scene && QWidget::keyboardGrabber() == m_scene.data())
                m_scene->releaseKeyboard();
            m_panel->hide();
            // Hidden at once but deleted from the event loop, so events still being handled by the
            // panel can finish. The scene, if it is still there, goes with it as its child.
            m_panel->deleteLater();
        }
    }

    void fadeTo(double opacity, double seconds) override
    {
        if (!m_panel)
            return;
        // A running fade is stopped and replaced, so two animations never drive the opacity
        // together.
        if (m_fade)
            m_fade->stop();
        delete m_fade;
        m_fade = new QPropertyAnimation(m_panel, "windowOpacity", m_panel);
        // Starting from the present opacity lets a fade turn round midway without a jump: one
        // interrupted at 0.4 goes on from 0.4.
        m_fade->setStartValue(m_panel->windowOpacity());
        m_fade->setEndValue(opacity);
        // Seconds become whole milliseconds, so 0.35 s is 350.
        m_fade->setDuration(int(seconds * 1000));
        m_fade->start();
    }

    void makeKey() override
    {
        // After close the scene is gone, so a late call does nothing.
        if (!m_panel || !m_scene)
            return;
        m_panel->raise();
        // A compositor gives the keyboard only to its active window, and keeps the covered
        // application active unless it is told otherwise.
        if (m_activator != nullptr && m_panel->windowHandle() != nullptr) {
            m_activator->activateOwnWindow(*m_panel->windowHandle());
            m_scene->setFocus();
        }
        // Elsewhere the panel never becomes the active window: it takes the keyboard by a grab.
        m_scene->grabKeyboard();
    }

    void close() override
    {
        if (!m_panel)
            return;
        if (m_fade)
            m_fade->stop();
        if (m_scene && QWidget::keyboardGrabber() == m_scene.data())
            m_scene->releaseKeyboard();
        // The scene is deleted right away, while the hidden panel stays until the destructor.
        m_panel->hide();
        delete m_scene;
    }

private:
    QPointer<QWidget> m_panel;
    QPointer<PauseScene> m_scene;
    QPointer<QPropertyAnimation> m_fade;
    platform::WindowSystem *m_activator = nullptr; // set where the desktop activates our windows
};

} // namespace

PausePanels::PausePanels(Ports ports)
    : m_ports(ports)
{}

std::optional<QRect> PausePanels::screenFor(const QString &appId)
{
    QScreen *screen = nullptr;
    if (m_ports.windows != nullptr) {
        // The centre decides for a window that spans screens: one 1000 wide at x 1500, over two
        // screens 1920 wide side by side, has its centre near 2000 and counts for the second. A
        // centre outside all screens gives null and falls through to the pointer.
        if (const auto frame = m_ports.windows->applicationFrame(appId))
            screen = QGuiApplication::screenAt(frame->center());
    }
    if (screen == nullptr)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    return screen->geometry();
}

std::unique_ptr<PausePanelWindow> PausePanels::open(AppBlocker &blocker, const QRect &screen)
{
    AppModel *model = blocker.model();
    // The scene needs a model by reference, so without one there is no panel and the caller gets
    // null.
    if (model == nullptr)
        return nullptr;
    // Passed on only where the window system can activate our windows; null makes Window use the
    // bypassing flags and rely on the keyboard grab.
    platform::WindowSystem *activator =
        m_ports.windows != nullptr && m_ports.windows->capabilities().testFlag(
                                          platform::WindowSystem::Capability::activateOwnWindows)
            ? m_ports.windows
            : nullptr;
    return std::make_unique<Window>(
        blocker,
        *model,
        screen,
        PauseScene::Ports{
            m_ports.motion, m_ports.announcer, m_ports.icons, m_ports.clock, m_ports.scheduler},
        activator);
}

} // namespace ombrel
