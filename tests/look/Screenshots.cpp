// Shows every screen of the program in turn on the X display it is started on and saves a picture
// of the whole screen for each, window manager, tray and all, into the folder given. The shell is
// the program's own (dashboard, tray, pause panels, desktop timer on the desktop's real screens
// and window hints); the clocks, the settings and the history are the tests' stand-ins, filled
// with a synthetic year, so that every run shows the same day. scripts/screenshots starts it
// inside a virtual display with a window manager and a tray host.
#include "AppModelHarness.h"
#include "FakeSharedContainer.h"
#include "SyntheticYear.h"
#include "SystemColorScheme.h"
#include "ViewObjects.h"
#include "app/OmbrelApplication.h"
#include "app/TrayController.h"
#include "platform/linux/HistoryStoreFactoryFiles.h"
#include "platform/linux/InstalledApplicationsXdg.h"
#include "platform/linux/LinuxPlatform.h"
#include "scenes/setup/RhythmSetup.h"
#include "services/AppBlocker.h"
#include "store/HistoryStore.h"
#include "views/DashboardView.h"
#include "windows/DesktopPresentation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

#include <functional>
#include <iostream>

using namespace ombrel;

namespace {

// What the program shows next, and the name of its picture.
struct Screen
{
    const char *name;
    std::function<void()> enter;
};

// The window manager maps, moves and paints in its own time: a pause before each picture.
void settle(int ms = 900)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    AppearanceResolver appearance;
    const AppearanceResolver::Scope appearanceInstalled(appearance);
    QApplication application(argc, argv);
    // The pictures show the machine's applications with their icons, as the program does.
    const auto applications = std::make_shared<const platform::InstalledApplicationsXdg>();
    AppIconProvider::prepareIconLookup();
    test::ViewObjects viewObjects(
        [applications](std::stop_token stop) { return applications->scan(stop); });
    QCommandLineParser parser;
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Folder of the pictures."), QStringLiteral("folder"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("The dark appearance."));
    const QCommandLineOption widgetHost(QStringLiteral("widget-host"),
                                        QStringLiteral("The widget host program."),
                                        QStringLiteral("program"));
    parser.addOptions({out, dark, widgetHost});
    parser.process(application);
    const QString folder = parser.value(out);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        std::cerr << "ombrel-screenshots: give a folder with --out\n";
        return 2;
    }

    test::AppModelHarness harness;
    // Monday 17:00, after a working day; a synthetic year of days from 09:00 up to this one, so
    // that Today and the reports have something to show.
    harness.clock.value = test::AppModelHarness::kStart + 8 * 3600;
    const std::filesystem::path store = (folder + QStringLiteral("/history.store")).toStdString();
    std::filesystem::remove(store);
    {
        HistoryStore history = platform::openHistoryFile(store);
        writeSyntheticYear(history, test::AppModelHarness::kStart + 86400, true);
    }
    harness.historyStores.file = store;
    harness.setPreferences(std::string(R"({"onboardingCompleted":true,"trackingEnabled":true,)") +
                           R"("taskEnabled":true,"desktopWidget":"medium","appearance":")" +
                           (parser.isSet(dark) ? "dark" : "light") + R"(",)" +
                           R"("blocking":{"enabled":true,"apps":[{"id":"org.example.Chat",)" +
                           R"("name":"Chat"}]}})");

    platform::LinuxPlatform desktop(platform::LinuxPlatform::Environment::current(),
                                    QDBusConnection::systemBus(),
                                    QDBusConnection::sessionBus(),
                                    harness.defaults);
    DesktopPresentation::Ports presentationPorts;
    presentationPorts.container = &desktop.sharedContainer();
    presentationPorts.reloader = &desktop.timelineReloader();
    presentationPorts.defaults = &harness.defaults;
    presentationPorts.screens = &desktop.screens();
    presentationPorts.hints = &desktop.windowHints();
    DesktopPresentation presentation(presentationPorts);
    AppModelPorts ports = harness.ports();
    ports.presentation = &presentation;
    AppModel &model = harness.start(ports);
    presentation.attach(model, harness.clock);

    OmbrelApplication::Options options;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    options.windows = &harness.windows; // the distracting application is a stand-in too
    options.services = harness.views();
    options.services.windows = &harness.windows;
    options.services.applications = applications;
    options.services.icons = &viewObjects.icons();
    OmbrelApplication shell(model, options);
    DashboardView &dashboard = shell.dashboard();
    QProcess host;

    auto panel = [&](bool open) {
        if (!shell.tray())
            return;
        if (shell.tray()->panel()->isVisible() != open)
            shell.tray()->togglePanel();
    };
    auto page = [&](Destination destination) {
        panel(false);
        model.setDestination(destination);
        shell.reopen();
    };
    auto setup = [&] {
        return dashboard.findChild<RhythmSetup *>(QStringLiteral("rhythmSheet"));
    };
    auto setupStep = [&](SetupStep step) {
        if (RhythmSetup *sheet = setup())
            while (sheet->flow().step() != step &&
                   sheet->flow().stepIndex() + 1 < int(sheet->flow().route().size()))
                sheet->move(1);
    };
    // The one list of the screens: add a screen here.
    const Screen screens[] = {
        {"start",
         [&] {
             shell.launch();
         }},
        {"rhythm-setup",
         [&] {
             model.setShowOnboarding(true);
         }},
        {"rhythm-setup-breath",
         [&] {
             if (RhythmSetup *sheet = setup()) {
                 sheet->primaryAction();
                 settle(2500);
                 harness.advance(6);
             }
         }},
        {"rhythm-setup-aids",
         [&] {
             if (RhythmSetup *sheet = setup(); sheet && sheet->breathScene()) {
                 sheet->breathScene()->continueButton().click();
                 settle(2200);
                 harness.advance(2.1);
             }
             setupStep(SetupStep::aids);
         }},
        {"rhythm-setup-apps",
         [&] {
             setupStep(SetupStep::apps);
         }},
        {"rhythm-setup-review",
         [&] {
             setupStep(SetupStep::review);
         }},
        {"start-again",
         [&] {
             if (RhythmSetup *sheet = setup())
                 sheet->skip();
         }},
        {"tray-panel",
         [&] {
             panel(true);
         }},
        {"today",
         [&] {
             page(Destination::today);
         }},
        {"reports-day",
         [&] {
             page(Destination::reports);
             model.setReportPeriod(ReportPeriod::day);
         }},
        {"reports-week",
         [&] {
             model.setReportPeriod(ReportPeriod::week);
         }},
        {"reports-month",
         [&] {
             model.setReportPeriod(ReportPeriod::month);
         }},
        {"running",
         [&] {
             model.setTask(QStringLiteral("Draft the quarterly report for the board"));
             page(Destination::today);
             model.startSession(SessionKind::focus);
             harness.advance(95);
         }},
        {"running-tray-panel",
         [&] {
             panel(true);
         }},
        {"pause-panel",
         [&] {
             panel(false);
             harness.windows.bringToFront(QStringLiteral("org.example.Chat"),
                                          QStringLiteral("Chat"));
             harness.advance(1);
         }},
        {"break",
         [&] {
             // Back to the task, as the panel's second button does; the panel fades out.
             if (AppBlocker *blocker = shell.blocker())
                 blocker->resume();
             settle(1500);
             model.endSession();
             model.startSession(SessionKind::shortBreak);
             harness.advance(20);
             page(Destination::today);
         }},
        {"desktop-timer-and-widgets",
         [&] {
             dashboard.hide();
             if (parser.isSet(widgetHost)) {
                 host.start(parser.value(widgetHost),
                            {QStringLiteral("--family"),
                             QStringLiteral("small"),
                             QStringLiteral("--family"),
                             QStringLiteral("medium")});
                 host.waitForStarted();
                 settle(2500);
             }
         }},
    };
    for (const Screen &screen : screens) {
        screen.enter();
        settle();
        const QString file =
            folder + u'/' + QString::fromLatin1(screen.name) + QStringLiteral(".png");
        if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file)) {
            std::cerr << "ombrel-screenshots: could not write " << file.toStdString() << '\n';
            return 1;
        }
        std::cout << file.toStdString() << '\n';
    }
    if (host.state() != QProcess::NotRunning) {
        host.terminate();
        host.waitForFinished(3000);
    }
    shell.terminate();
    return 0;
}
