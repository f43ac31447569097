/*
 * Builds the windows around the model, shows them at launch and takes the program through its ways
 * out. The constructor wires one set of services into the pages, the setup sheet, the tray and the
 * pause panels; launch() shows things once the model has started. The menu, the tray and caught
 * signals end in quit(), which does the final work before it asks the loop to stop. The tray and
 * the blocker may be absent, so launch() tests for them.
 */
#include "app/OmbrelApplication.h"

#include "app/ShellState.h"
#include "app/TimerCommands.h"
#include "app/TrayController.h"
#include "model/AppModel.h"
#include "model/Presentation.h"
#include "platform/WindowSystem.h"
#include "platform/linux/AnnouncerAccessible.h"
#include "platform/linux/TaskbarPresenceWindows.h"
#include "platform/linux/TerminationSignals.h"
#include "scenes/DrawnIcon.h"
#include "scenes/OmbrelMark.h"
#include "scenes/setup/RhythmSetup.h"
#include "services/AppBlocker.h"
#include "services/AppIconProvider.h"
#include "views/DashboardView.h"
#include "views/MenuBarView.h"
#include "views/OmbrelStyle.h"
#include "views/ReportsView.h"
#include "views/TimerView.h"
#include "views/TodayView.h"
#include "views/ViewServices.h"
#include "views/settings/BlockedAppPicker.h"
#include "views/settings/SettingsView.h"
#include "windows/PausePanel.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ombrel {

namespace {

constexpr const char *kOwnId = "org.ombrel.Ombrel";

// The installed icon, else the mark drawn here; a missing icon is never an error.
QIcon applicationIcon()
{
    const QIcon drawn = drawnIcon(
        [](QPainter &painter, const QSizeF &size, qreal ratio) {
            // Drawn in device pixels, for the size it is shown at.
            painter.scale(1 / ratio, 1 / ratio);
            // The shorter side gives the square, in whole device pixels: a 22 by 22 icon at ratio
            // 1.5 is painted 33 wide, and the scale above brings that back to 22.
            paintProgramIcon(painter, std::round(std::min(size.width(), size.height()) * ratio));
        },
        {QSize(16, 16),
         QSize(22, 22),
         QSize(24, 24),
         QSize(32, 32),
         QSize(48, 48),
         QSize(64, 64),
         QSize(128, 128)});
    return QIcon::fromTheme(QString::fromLatin1(kOwnId), drawn);
}

} // namespace

OmbrelApplication::OmbrelApplication(AppModel &model, Options options, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_options(std::move(options))
    , m_guard([this] { m_model.prepareForTermination(); })
{
    OmbrelStyle::install();
    m_commands = new TimerCommands(model, this);
    m_dashboard = std::make_unique<DashboardView>(model, m_options.services);
    m_dashboard->setWindowIcon(applicationIcon());
    m_dashboard->setHidesOnClose(m_options.trayAvailable);
    QMenu *file = m_dashboard->fileMenu();
    file->addAction(m_commands->startFocus());
    file->addAction(m_commands->pauseResume());
    file->addSeparator();
    auto *quitAction = file->addAction(QStringLiteral("Quit Tarvel Focus"));
    quitAction->setObjectName(QStringLiteral("quitCommand"));
    quitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quitAction, &QAction::triggered, this, &OmbrelApplication::quit);

    // Made from the dashboard, so it comes after it, and before the pages, which take its address
    // through the services below.
    m_announcer = std::make_unique<platform::AnnouncerAccessible>(m_dashboard.get());
    // A copy, completed with the motion preference and the announcer. m_options.services is left
    // as it came, so a new page should be given this copy.
    ViewServices services = m_options.services;
    services.motion = m_options.motion;
    services.announcer = m_announcer.get();
    m_dashboard->setPage(Destination::today, new TodayView(model, services));
    m_dashboard->setPage(Destination::reports, new ReportsView(model, services));
    m_dashboard->setPage(Destination::settings, new SettingsPage(model, services));
    // The factory can run after the constructor has returned, so it holds its own copy of the
    // services; a reference to the local would dangle.
    m_dashboard->setSheetFactory([this, services](const RhythmSheetArguments &arguments,
                                                  QWidget *host) -> QWidget * {
        RhythmSetupInputs inputs;
        inputs.initial = arguments.initial;
        inputs.reviewing = arguments.reviewing;
        inputs.hasProfile = arguments.hasProfile;
        inputs.websiteDetails = arguments.websiteDetails;
        inputs.save = arguments.save;
        RhythmSetup::Ports ports;
        ports.clock = services.clock;
        ports.scheduler = services.scheduler;
        ports.motion = services.motion;
        ports.announcer = services.announcer;
        // The apps step chooses on the draft's list, which the setup keeps until it saves.
        RhythmSetup::AppsPicker picker =
            [this, services](const std::vector<BlockedApp> &selection,
                             std::function<void(std::vector<BlockedApp>)> changed,
                             QWidget *pageParent) -> QWidget * {
            // Shared by the two functions below, which outlive this call. The list is replaced
            // before `changed` is told, so a read made from within that call already sees the new
            // selection.
            auto list = std::make_shared<std::vector<BlockedApp>>(selection);
            BlockedAppPicker::Selection access{
                [list] { return *list; },
                [list, changed](const std::vector<BlockedApp> &apps) {
                    *list = apps;
                    changed(apps);
                }};
            return new BlockedAppPicker(std::move(access), services.windows, services, pageParent);
        };
        auto *setup = new RhythmSetup(std::move(inputs), ports, std::move(picker), host);
        connect(setup, &RhythmSetup::dismissRequested, this, [this] {
            m_model.setShowOnboarding(false);
        });
        return setup;
    });

    if (m_options.trayAvailable) {
        TrayController::Actions actions;
        actions.openDashboard = [this] {
            reopen();
        };
        actions.quit = [this] {
            quit();
        };
        m_tray = std::make_unique<TrayController>(model, *m_commands, actions);
        m_tray->panelView()->setTimerCard(new TimerView(model, true, services));
    }

    // services.scheduler is dereferenced here, so it must be set whenever windows is. The panels
    // come first because the blocker takes their address.
    if (m_options.windows) {
        PausePanels::Ports panelPorts;
        panelPorts.windows = m_options.windows;
        panelPorts.motion = m_options.motion;
        panelPorts.announcer = m_announcer.get();
        panelPorts.icons = services.icons ? services.icons : &AppIconProvider::current();
        panelPorts.clock = services.clock;
        panelPorts.scheduler = services.scheduler;
        m_panels = std::make_unique<PausePanels>(panelPorts);
        m_blocker =
            std::make_unique<AppBlocker>(*m_options.windows, *services.scheduler, m_panels.get());
    }
}

OmbrelApplication::~OmbrelApplication()
{
    // The pause panel, the tray panel and the pages read the announcer: they go first.
    m_blocker.reset();
    m_panels.reset();
    m_tray.reset();
    // Reset by hand because the members' own order would not do: m_announcer is declared after
    // m_dashboard and would be destroyed first, while the pages still hold its address. The
    // commands are a child object and go later still, with QObject's destructor.
    m_dashboard.reset();
}

void OmbrelApplication::launch()
{
    // The window exists natively before it is mapped, so that its taskbar entry is set first.
    m_dashboard->winId();
    // windowHandle() is null until winId() above has made the native window.
    if (m_options.taskbar && m_dashboard->windowHandle())
        m_options.taskbar->attach(m_dashboard->windowHandle());
    if (m_tray)
        m_tray->show();
    m_dashboard->show();

    if (auto *presentation = m_options.services.presentation) {
        presentation->update(m_model);
        presentation->publish(m_model);
    }
    if (m_blocker)
        m_blocker->start(m_model);

    LaunchInputs inputs;
    inputs.showInDock = m_model.preferences().showInDock;
    inputs.showOnboarding = m_model.showOnboarding();
    inputs.collectionFailed = m_model.collectionFailed();
    inputs.trayAvailable = m_options.trayAvailable;
    if (hidesDashboardAtLaunch(inputs)) {
        // The zero timer fires once the event loop runs, so the window is shown and then hidden.
        // The QPointer turns null if the dashboard is deleted first.
        QPointer<DashboardView> dashboard(m_dashboard.get());
        m_hideAtLaunchPending = true;
        QTimer::singleShot(0, this, [this, dashboard] {
            // A second launch may have asked for the dashboard before the loop got here.
            if (dashboard && m_hideAtLaunchPending)
                dashboard->hide();
            m_hideAtLaunchPending = false;
        });
    }
    QApplication::setWindowIcon(m_dashboard->windowIcon());
}

void OmbrelApplication::reopen()
{
    // Cancels the hide that launch() may have queued; otherwise a request during start-up would
    // show the window and lose it again when that timer fires.
    m_hideAtLaunchPending = false;
    m_dashboard->showNormal();
    m_dashboard->raise();
    m_dashboard->activateWindow();
    // Only a window system that reports this capability is asked to activate us by id; otherwise
    // activateWindow() above is the last step.
    if (m_options.windows && m_options.windows->capabilities().testFlag(
                                 platform::WindowSystem::Capability::hideApplications))
        m_options.windows->activate(QString::fromLatin1(kOwnId));
}

void OmbrelApplication::quit()
{
    // The final work comes before the loop is asked to end. The aboutToQuit that follows calls
    // terminate() again, and the guard turns that into nothing.
    terminate();
    if (m_options.quit)
        m_options.quit();
}

void OmbrelApplication::terminate()
{
    m_guard.run();
}

void OmbrelApplication::sessionEnding()
{
    // Leaves the loop running, unlike quit(); a quit that follows finds the final work done and
    // just ends the loop.
    terminate();
}

void OmbrelApplication::listenTo(platform::TerminationSignals &signals)
{
    connect(&signals, &platform::TerminationSignals::received, this, &OmbrelApplication::quit);
}

} // namespace ombrel
