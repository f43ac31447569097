// ombrel-widget-host: places the desktop widget on the desktop and keeps it up to date with the
// timer state the application publishes.
#include "Autostart.h"
#include "ExtensionLoader.h"
#include "ReloadListener.h"
#include "SystemColorScheme.h"
#include "WidgetHost.h"
#include "WidgetPlacements.h"
#include "platform/linux/OwnWindowHintsX11.h"
#include "platform/linux/SystemColorSchemePortal.h"
#include "platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include <cstdlib>
#include <memory>

// Runs in two ways: an autostart option changes the login entry and exits before the widget is
// loaded, otherwise the widget, its placements and the host are set up and the event loop takes
// over. Locals are destroyed in reverse order, so the host and the listener go before the hints,
// the bus and the loader declared above them.
int main(int argc, char **argv)
{
    // Placement and keeping below need X; under Wayland the host runs through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Made before the application and kept past its end, for every card that draws.
    ombrel::AppearanceResolver appearance;
    const ombrel::AppearanceResolver::Scope appearanceInstalled(appearance);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ombrel-widget-host"));
    QApplication::setDesktopFileName(QStringLiteral("org.ombrel.WidgetHost"));
    // Closing the last card does not end the process; a termination signal does, through quit.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Keep your interval and the mountain in sight."));
    parser.addHelpOption();
    const QCommandLineOption family(
        QStringLiteral("family"),
        QStringLiteral("Place the widget in this family: small or medium (repeatable)."),
        QStringLiteral("family"));
    const QCommandLineOption preview(QStringLiteral("preview"),
                                     QStringLiteral("Show the sample state, as a gallery does."));
    const QCommandLineOption autostartOn(
        QStringLiteral("autostart"), QStringLiteral("Start the widget host at login, then exit."));
    const QCommandLineOption autostartOff(QStringLiteral("no-autostart"),
                                          QStringLiteral("Do not start it at login, then exit."));
    parser.addOptions({family, preview, autostartOn, autostartOff});
    // Handles help and unknown options by itself and exits there, so the code below sees only
    // options that were declared.
    parser.process(application);

    QTextStream err(stderr);
    if (parser.isSet(autostartOn) || parser.isSet(autostartOff)) {
        const std::optional<std::filesystem::path> entry = ombrel::autostart::entryFile();
        // When both options are given, switching on wins.
        const bool enable = parser.isSet(autostartOn);
        // Having no entry file counts as a failure too, and is tested first because the call
        // dereferences it.
        if (!entry || !ombrel::autostart::setEnabled(
                          *entry, enable, QCoreApplication::applicationFilePath())) {
            err << "ombrel-widget-host: could not change the autostart entry\n";
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }

    std::vector<ombrel::WidgetFamily> families;
    // The first unknown name ends the run before anything is loaded or placed. Without the option
    // the list stays empty, which lets the record decide below.
    for (const QString &name : parser.values(family)) {
        const std::optional<ombrel::WidgetFamily> chosen = ombrel::familyFromName(name);
        if (!chosen) {
            err << "ombrel-widget-host: unknown family " << name << " (small or medium)\n";
            return EXIT_FAILURE;
        }
        families.push_back(*chosen);
    }

    // Given two folders: the executable's own and one fixed at compile time, whose macro must be a
    // string literal. The loader stays in scope until main returns, as the extension is only
    // borrowed from it.
    const ombrel::ExtensionLoader loader(
        {QCoreApplication::applicationDirPath(), QStringLiteral(OMBREL_WIDGET_PLUGIN_DIR)});
    ombrel::WidgetExtension *extension = loader.extension();
    if (!extension) {
        err << "ombrel-widget-host: the widget could not be loaded: " << loader.errorString()
            << '\n';
        return EXIT_FAILURE;
    }

    // One session bus connection serves both the colour scheme and the reload listener.
    QDBusConnection bus = QDBusConnection::sessionBus();
    ombrel::platform::SystemColorSchemePortal desktopScheme(bus);
    // Set before the host exists, so the cards it makes find the desktop's scheme already in
    // place.
    appearance.setSystemColorScheme(&desktopScheme);

    // Must not be null, since the host takes it by reference; main keeps the ownership.
    const std::unique_ptr<ombrel::platform::OwnWindowHints> hints =
        ombrel::platform::makeOwnWindowHints();

    ombrel::WidgetHost::Options options;
    options.preview = parser.isSet(preview);
    options.placementsFile = ombrel::WidgetPlacements::defaultFile();
    // Without a configuration folder the run starts from an empty record.
    const std::vector<ombrel::WidgetPlacement> stored =
        options.placementsFile ? ombrel::WidgetPlacements::load(*options.placementsFile)
                               : std::vector<ombrel::WidgetPlacement>{};
    // With small and medium on record and only medium asked for, only medium is shown, at its
    // recorded position.
    options.placements = ombrel::WidgetPlacements::chosen(stored, families);
    // Two parents up from the record, ombrel/widgets.json, is the configuration folder itself,
    // where the application's settings are looked for. With no screen the occupied list stays
    // empty.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        options.occupied = ombrel::WidgetPlacements::desktopTimerFrames(
            options.placementsFile
                ? std::optional(options.placementsFile->parent_path().parent_path())
                : std::nullopt,
            screen->availableGeometry());
    ombrel::WidgetHost host(*extension, *hints, options);

    ombrel::ReloadListener listener(
        bus, extension->configuration().kind, ombrel::TimerDisplay::containerFolder());
    // A preview keeps its sample state, so reload requests are left unconnected.
    if (!options.preview)
        QObject::connect(&listener,
                         &ombrel::ReloadListener::reloadRequested,
                         &host,
                         &ombrel::WidgetHost::reload);

    // A signal to end quits through the event loop; the handler itself only writes to a pipe.
    std::unique_ptr<ombrel::platform::TerminationSignals> signals;
    // Failing to set up the signals is reported but not fatal: the pointer stays null and the host
    // runs on. It is declared outside the block so that the object lives as long as the event
    // loop.
    try {
        signals = std::make_unique<ombrel::platform::TerminationSignals>();
        QObject::connect(signals.get(),
                         &ombrel::platform::TerminationSignals::received,
                         &application,
                         &QCoreApplication::quit);
    } catch (const std::exception &error) {
        err << "ombrel-widget-host: " << error.what() << '\n';
    }

    // Started only after the reload and quit connections are made, so both are in place when the
    // event loop begins to deliver.
    host.start();
    return application.exec();
}
