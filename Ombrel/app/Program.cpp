/*
 * Starts the program and holds its parts together for one run. It answers the command line first,
 * then makes the Qt application, claims the single copy, and builds the platform adapters, the
 * model and the shell. These are mostly local objects handed on by address, so the order of
 * declaration is also the order of lifetime: what is declared later is destroyed earlier. The
 * event loop then runs until something asks it to quit.
 */
#include "app/Program.h"

#include "Error.h"
#include "SystemColorScheme.h"
#include "XdgFolders.h"
#include "app/CommandLine.h"
#include "app/OmbrelApplication.h"
#include "model/AppModel.h"
#include "platform/linux/BrowserActivityProvider.h"
#include "platform/linux/CalendarSystem.h"
#include "platform/linux/DefaultsStoreFiles.h"
#include "platform/linux/FailureLogStderr.h"
#include "platform/linux/FolderPickerDialog.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/HttpTransportFactoryQtNetwork.h"
#include "platform/linux/InstalledApplicationsXdg.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/MotionPreferencePortal.h"
#include "platform/linux/SchedulerQt.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/SystemColorSchemePortal.h"
#include "platform/linux/TaskbarPresenceWindows.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/linux/UptimeMonotonic.h"
#include "platform/linux/WallClockSystem.h"
#include "scenes/LandscapeArt.h"
#include "services/AppIconProvider.h"
#include "windows/DesktopPresentation.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

namespace ombrel {

// Returns 0 for help, version and a second copy, 2 for a refused option, 1 when an exception
// reaches the handler at the end, and otherwise the event loop's own status.
int runProgram(int argc, char **argv, bool development)
{
    // Answered before the display, the bus or a running copy is reached: an option that is
    // refused never shows the running copy's dashboard.
    const std::vector<std::string_view> given(argv + std::min(argc, 1), argv + argc);
    // Reads argv whole, before QApplication takes its own options out of it. The result owns its
    // strings, so later changes to argv do not reach it.
    const CommandLine line = CommandLine::parse(given);
    switch (line.action) {
    case CommandLine::Action::help:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case CommandLine::Action::version:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::refuse:
        std::fprintf(stderr, "ombrel: %s\n%s", line.problem.c_str(), shortUsage().c_str());
        return 2;
    case CommandLine::Action::run:
        break;
    }

    // Under Wayland our own windows go through XWayland, where the floating timer and the pause
    // panel can be placed and kept above or below the others.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Made before the application and kept past its end: drawings may still ask for the
    // appearance while the windows and the application go.
    AppearanceResolver appearance;
    // Declared after the resolver it refers to, so it is destroyed before it.
    const AppearanceResolver::Scope appearanceInstalled(appearance);
    QApplication application(argc, argv);
    // The signals are caught before anything can be lost to them.
    std::unique_ptr<platform::TerminationSignals> signals;
    try {
        // A failure here is not fatal: the pointer stays null, the program goes on, and the call
        // to listenTo() further down is skipped.
        signals = std::make_unique<platform::TerminationSignals>();
    } catch (const std::exception &error) {
        std::cerr << "ombrel: signals: " << error.what() << '\n';
    }
    // Otherwise Qt would end the loop when the dashboard is closed into the tray and no window is
    // left on screen.
    QApplication::setQuitOnLastWindowClosed(false);
    // The same id as kOwnId in OmbrelApplication.cpp, which names the themed icon and the
    // application to activate; change them together.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ombrel.Ombrel"));
    QGuiApplication::setApplicationDisplayName(development ? QStringLiteral("Tarvel Focus Dev")
                                                           : QStringLiteral("Tarvel Focus"));
    // Qt has removed the options it knows by now, so the model is given the program's name and
    // what is left, such as --preview.
    const QStringList arguments = QCoreApplication::arguments();
    // A development start is a preview too: it claims no single copy and has its browser socket
    // path cleared.
    const bool preview = development || line.preview;
    const LandscapeArt art(LandscapeArt::programFolders());
    const LandscapeArt::Scope artInstalled(art);

    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    // A preview writes nothing, so it may run beside the real copy and never asks it anything.
    std::unique_ptr<platform::SingleInstance> instance;
    if (!preview) {
        // Claimed before the stores and the model exist, so a second copy leaves without opening
        // them. With no runtime folder the claim is given an empty path. In a preview the pointer
        // stays null, which the connection to reopen() tests for.
        instance = platform::SingleInstance::claim(
            sessionBus, xdg::runtimeFolder().value_or(std::filesystem::path()));
        if (instance->role() == platform::SingleInstance::Role::Second)
            return 0;
    }

    try {
        platform::DefaultsStoreFiles defaults(platform::DefaultsStoreFiles::configHome());
        platform::LinuxPlatform::Environment environment =
            platform::LinuxPlatform::Environment::current();
        // The browsers' socket belongs to the real copy, which may be running beside a preview.
        if (preview)
            environment.browserSocketPath.clear();
        platform::LinuxPlatform desktop(
            environment, QDBusConnection::systemBus(), sessionBus, defaults);
        platform::SystemColorSchemePortal colorScheme(sessionBus);
        platform::MotionPreferencePortal motion(sessionBus);
        appearance.setSystemColorScheme(&colorScheme);
        // Shared, because the icon scan's function and the views' services each hold on to it.
        const auto applications = std::make_shared<const platform::InstalledApplicationsXdg>();
        AppIconProvider::prepareIconLookup();
        AppIconProvider icons(
            [applications](std::stop_token stop) { return applications->scan(stop); });
        icons.watch(&desktop.windows());
        const AppIconProvider::Scope iconsInstalled(icons);

        // The model and the shell are handed the addresses of these adapters, so a new one belongs
        // above both of them, where it is destroyed after them.
        platform::WallClockSystem clock;
        platform::UptimeMonotonic uptime;
        platform::HistoryStoreFactoryFiles historyStores;
        platform::CalendarSystem calendar;
        platform::SchedulerQt scheduler;
        platform::FolderPickerDialog folders;
        platform::HttpTransportFactoryQtNetwork transports;
        platform::FailureLogStderr failures;

        DesktopPresentation::Ports presentationPorts;
        presentationPorts.container = &desktop.sharedContainer();
        presentationPorts.reloader = &desktop.timelineReloader();
        presentationPorts.defaults = &defaults;
        presentationPorts.screens = &desktop.screens();
        presentationPorts.hints = &desktop.windowHints();
        presentationPorts.taskbar = &desktop.taskbar();
        // Model and presentation need each other: the model gets this one's address through its
        // ports, and attach() below gives the presentation the model before anything starts.
        DesktopPresentation presentation(presentationPorts);

        AppModelPorts ports;
        ports.clock = &clock;
        ports.uptime = &uptime;
        ports.idle = &desktop.idle();
        ports.windows = &desktop.windows();
        ports.sessionEvents = &desktop.sessionEvents();
        ports.notifier = &desktop.notifier();
        ports.loginItem = &desktop.loginItem();
        ports.defaults = &defaults;
        ports.historyStores = &historyStores;
        ports.browsers = &desktop.browsers();
        ports.calendar = &calendar;
        ports.folders = &folders;
        ports.scheduler = &scheduler;
        ports.failures = &failures;
        ports.presentation = &presentation;
        ports.transports = &transports;

        AppModel model(ports, development, arguments);
        presentation.attach(model, clock);

        OmbrelApplication::Options options;
        // Asked once, for the whole run: the answer decides whether the shell builds a tray at
        // all.
        options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
        options.quit = [] {
            QCoreApplication::quit();
        };
        options.windows = &desktop.windows();
        options.taskbar = &desktop.taskbar();
        options.motion = &motion;
        options.services.clock = &clock;
        options.services.uptime = &uptime;
        options.services.scheduler = &scheduler;
        options.services.windows = &desktop.windows();
        options.services.presentation = &presentation;
        options.services.icons = &icons;
        options.services.applications = applications;
        OmbrelApplication shell(model, options);
        if (signals)
            shell.listenTo(*signals);
        if (instance)
            QObject::connect(instance.get(),
                             &platform::SingleInstance::activationRequested,
                             &shell,
                             &OmbrelApplication::reopen);
        // At logout the display goes away before the loop could end: finish while it is there.
        QObject::connect(&application,
                         &QGuiApplication::commitDataRequest,
                         &shell,
                         [&shell](QSessionManager &) { shell.sessionEnding(); });
        // Covers a loop that is ended by another way than the shell's quit().
        QObject::connect(
            &application, &QCoreApplication::aboutToQuit, &shell, &OmbrelApplication::terminate);

        // The shell is built before the model starts and launched after, since launch() reads the
        // started model's preferences and flags.
        model.start();
        shell.launch();
        const int status = QApplication::exec();
        shell.terminate();
        // colorScheme ends with this block while appearance lives until the function returns, so
        // the pointer is taken back first.
        appearance.setSystemColorScheme(nullptr);
        return status;
    } catch (const std::exception &error) {
        std::cerr << "ombrel: " << error.what() << '\n';
        return 1;
    }
}

} // namespace ombrel
