/*
 * Chooses and builds the services that suit the running session. Environment::current() gathers
 * the variables and folders, and the constructor picks a window system and a matching idle source
 * from them: X11 by connecting to the display, Wayland by which service is registered on the
 * session bus. Where nothing fits, null implementations step in, so neither pointer is left empty.
 * The other services are built afterwards, whatever the session.
 */
#include "platform/linux/LinuxPlatform.h"

#include "platform/NullIdleSource.h"
#include "platform/NullWindowSystem.h"
#include "platform/linux/BrowserActivityProvider.h"
#include "platform/linux/DefaultsStoreFiles.h"
#include "platform/linux/GnomeShellExtension.h"
#include "platform/linux/IdleTimeExtIdleNotify.h"
#include "platform/linux/IdleTimeMutter.h"
#include "platform/linux/IdleTimeXss.h"
#include "platform/linux/LoginItemXdg.h"
#include "platform/linux/NotifierFreedesktop.h"
#include "platform/linux/OwnWindowHintsX11.h"
#include "platform/linux/ScreenListQt.h"
#include "platform/linux/SessionEventsLogind.h"
#include "platform/linux/SharedContainerRuntimeDir.h"
#include "platform/linux/TaskbarPresenceWindows.h"
#include "platform/linux/TimelineReloaderDBus.h"
#include "platform/linux/WindowSystemEwmh.h"
#include "platform/linux/WindowSystemGnomeShell.h"
#include "platform/linux/WindowSystemKWin.h"

#include "BridgeProtocol.h"
#include "XdgFolders.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QSystemTrayIcon>

#include <unistd.h>

namespace ombrel::platform {

namespace {

QString variable(const char *name)
{
    return qEnvironmentVariable(name);
}

// XDG_CONFIG_DIRS, absolute folders only, /etc/xdg when none is given.
QStringList xdgConfigFolders()
{
    QStringList folders;
    for (const std::filesystem::path &folder :
         xdg::folderList("XDG_CONFIG_DIRS").value_or(std::vector<std::filesystem::path>{}))
        folders.append(QString::fromStdString(folder.string()));
    if (folders.isEmpty())
        folders.append(QStringLiteral("/etc/xdg"));
    return folders;
}

// Asks the bus daemon and waits for its answer. Without a connected bus no service counts as
// registered, so a Wayland session then ends up with the null window system and idle source.
bool hasService(const QDBusConnection &bus, const char *service)
{
    const QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon != nullptr && daemon->isServiceRegistered(QString::fromLatin1(service)).value();
}

} // namespace

LinuxPlatform::Environment LinuxPlatform::Environment::current()
{
    Environment environment;
    environment.sessionType = variable("XDG_SESSION_TYPE");
    environment.waylandDisplay = variable("WAYLAND_DISPLAY");
    environment.x11Display = variable("DISPLAY").toStdString();
    environment.sessionId = variable("XDG_SESSION_ID");
    // Stays empty when there is no runtime folder; the constructor's check for a leading slash
    // then rules out the KWin branch.
    environment.runtimeFolder =
        QString::fromStdString(xdg::runtimeFolder().value_or(std::filesystem::path()).string());
    if (const std::optional<std::filesystem::path> data = xdg::dataHome())
        environment.dataHome = QString::fromStdString(data->string());
    else
        environment.dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    environment.applicationFolders = DesktopEntryIndex::standardFolders();
    environment.configHome = QString::fromStdString(DefaultsStoreFiles::configHome().string());
    environment.systemConfigFolders = xdgConfigFolders();
    // Needs the QCoreApplication to exist already, as Qt has no path to give before that.
    environment.executable = QCoreApplication::applicationFilePath();
    environment.browserSocketPath = bridge::defaultSocketPath();
    return environment;
}

// Either sign is enough: a session type of x11 with WAYLAND_DISPLAY set to wayland-0 still counts
// as Wayland.
bool LinuxPlatform::isWaylandSession(const Environment &environment)
{
    return environment.sessionType.compare(u"wayland", Qt::CaseInsensitive) == 0 ||
           !environment.waylandDisplay.isEmpty();
}

LinuxPlatform::LinuxPlatform(const Environment &environment,
                             QDBusConnection systemBus,
                             QDBusConnection sessionBus,
                             DefaultsStore &defaults)
    : m_entries(DesktopEntryIndex::scan(environment.applicationFolders, messagesLocale()))
    , m_resolver(m_entries)
{
    m_resolver.setOwnApplication({QStringLiteral("org.ombrel.Ombrel"),
                                  QStringLiteral("Tarvel Focus"),
                                  QCoreApplication::applicationPid()});
    // Under Wayland the X server only sees XWayland's windows and input, so what it says about
    // the front window or idle time would be wrong, not merely partial.
    if (!isWaylandSession(environment) && !environment.x11Display.empty()) {
        // The idle source is tried only once the window system has connected. If that fails, both
        // pointers stay null and the fallbacks below fill them.
        m_windows = WindowSystemEwmh::connect(environment.x11Display, m_resolver);
        if (m_windows)
            m_idle = IdleTimeXss::connect(environment.x11Display);
    } else if (isWaylandSession(environment) &&
               hasService(sessionBus, WindowSystemKWin::kService) &&
               environment.runtimeFolder.startsWith(u'/')) {
        // KWin reads the scripts from a file: one in our own private folder.
        m_windows = std::make_unique<WindowSystemKWin>(
            sessionBus, m_resolver, environment.runtimeFolder + QStringLiteral("/ombrel"));
        // May be null when the compositor lacks the protocol; the KWin window system is then kept
        // and only the idle source falls back.
        m_idle = IdleTimeExtIdleNotify::connect(environment.waylandDisplay);
    } else if (isWaylandSession(environment) &&
               hasService(sessionBus, WindowSystemGnomeShell::kService)) {
        auto shell = std::make_unique<WindowSystemGnomeShell>(sessionBus, m_resolver);
        // A data folder that is not absolute skips the preparation of the extension, but the
        // window system is used all the same.
        if (environment.dataHome.startsWith(u'/')) {
            // Taken before the move into m_windows below. The move changes the owner and not the
            // address, so the callback's pointer still refers to the same object.
            WindowSystemGnomeShell *windows = shell.get();
            GnomeShellExtension::prepare(sessionBus,
                                         environment.dataHome,
                                         environment.executable,
                                         windows,
                                         [windows](bool needsNewSession) {
                                             // Only sets the flag; an answer of false leaves it as
                                             // it was.
                                             if (needsNewSession)
                                                 windows->setNeedsNewSession(true);
                                         });
        }
        m_windows = std::move(shell);
        m_idle = std::make_unique<IdleTimeMutter>(sessionBus);
    }
    // Reached with a null pointer when the X11 connection failed or no branch matched, for example
    // on a Wayland compositor that has neither service.
    if (!m_windows)
        m_windows = std::make_unique<NullWindowSystem>();
    if (!m_idle)
        m_idle = std::make_unique<NullIdleSource>();

    // The system bus has no other user here and is moved; the session bus is copied because
    // services below still need it.
    m_sessionEvents = std::make_unique<SessionEventsLogind>(
        std::move(systemBus), sessionBus, environment.sessionId);
    m_sessionEvents->start();
    m_sharedContainer = std::make_unique<SharedContainerRuntimeDir>();
    // A session bus that did not connect gets the null reloader, so the pointer is set either way.
    if (sessionBus.isConnected())
        m_timelineReloader = std::make_unique<TimelineReloaderDBus>(sessionBus);
    else
        m_timelineReloader = std::make_unique<NullTimelineReloader>();
    m_screens = std::make_unique<ScreenListQt>();
    m_windowHints = makeOwnWindowHints();
    // The hints are dereferenced here, so they must be made first. Tray availability is passed as
    // a function, so it is looked up when called and not fixed at start-up.
    m_taskbar = std::make_unique<TaskbarPresenceWindows>(
        *m_windowHints, [] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    // The last use of sessionBus, which is moved from here on; a service that needs the bus has to
    // be built above this line.
    m_notifier = std::make_unique<NotifierFreedesktop>(std::move(sessionBus), defaults);
    m_loginItem = std::make_unique<LoginItemXdg>(
        environment.configHome, environment.systemConfigFolders, environment.executable);
    // The options are filled by position, so their order must follow the declaration. The user id
    // is the effective one of this process.
    m_browsers = std::make_unique<BrowserActivityProvider>(BrowserActivityProvider::Options{
        environment.browserSocketPath, ::geteuid(), std::chrono::milliseconds(1000)});
}

LinuxPlatform::~LinuxPlatform() = default;

SessionEvents &LinuxPlatform::sessionEvents() const
{
    // Set in the constructor and not replaced here, so the reference holds for as long as the
    // platform object lives.
    return *m_sessionEvents;
}

} // namespace ombrel::platform
