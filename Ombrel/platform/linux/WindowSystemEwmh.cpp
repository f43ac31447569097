#include "platform/linux/WindowSystemEwmh.h"

#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/NetWmIcon.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

#include <unistd.h>

namespace ombrel::platform {

namespace {

// Window properties are set by other programs; anything longer than this is not a name.
constexpr std::uint32_t kMaxPropertyBytes = 1024;
// A chain of transient windows longer than this is taken to be a loop.
constexpr int kMaxTransientDepth = 8;
constexpr std::uint32_t kIconicState = 3;

template<typename T>
struct FreeDeleter
{
    void operator()(T *p) const { std::free(p); }
};
template<typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

std::string propertyBytes(xcb_get_property_reply_t *reply)
{
    if (reply == nullptr || reply->format != 8)
        return {};
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0)
        return {};
    const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply));
    std::string text(bytes, static_cast<std::size_t>(length));
    // Some clients end the value with NULs; a NUL inside ends the usable text.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string hostName()
{
    std::array<char, 256> buffer{};
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0)
        return {};
    return buffer.data();
}

} // namespace

struct WindowSystemEwmh::Connection
{
    xcb_connection_t *xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;
    xcb_atom_t wmChangeState = XCB_ATOM_NONE;
    std::string host = hostName();

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection()
    {
        if (ewmhReady)
            xcb_ewmh_connection_wipe(&ewmh);
        if (xcb != nullptr)
            xcb_disconnect(xcb);
    }

    [[nodiscard]] bool broken() const { return xcb_connection_has_error(xcb) != 0; }

    xcb_atom_t atom(const char *name)
    {
        const auto cookie =
            xcb_intern_atom(xcb, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(xcb, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string textProperty(xcb_window_t window, xcb_atom_t property)
    {
        if (property == XCB_ATOM_NONE)
            return {};
        const auto cookie = xcb_get_property(
            xcb, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyBytes / 4);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(xcb, cookie, nullptr));
        return propertyBytes(reply.get());
    }

    std::optional<xcb_window_t> activeWindow()
    {
        xcb_window_t window = XCB_WINDOW_NONE;
        if (xcb_ewmh_get_active_window_reply(
                &ewmh, xcb_ewmh_get_active_window(&ewmh, 0), &window, nullptr) == 0 ||
            window == XCB_WINDOW_NONE)
            return std::nullopt;
        return window;
    }

    std::vector<xcb_window_t> clients(bool stackingOrder)
    {
        xcb_ewmh_get_windows_reply_t list{};
        const auto cookie = stackingOrder ? xcb_ewmh_get_client_list_stacking(&ewmh, 0)
                                          : xcb_ewmh_get_client_list(&ewmh, 0);
        if (xcb_ewmh_get_windows_reply(&ewmh, cookie, &list, nullptr) == 0)
            return {};
        std::vector<xcb_window_t> windows(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
        return windows;
    }

    // The window that speaks for `window`: the top of its chain of transient parents, else the
    // leader of its window group, so that a dialog counts for the application that opened it.
    xcb_window_t owner(xcb_window_t window)
    {
        xcb_window_t current = window;
        for (int depth = 0; depth < kMaxTransientDepth; ++depth) {
            xcb_window_t parent = XCB_WINDOW_NONE;
            if (xcb_icccm_get_wm_transient_for_reply(
                    xcb, xcb_icccm_get_wm_transient_for(xcb, current), &parent, nullptr) == 0 ||
                parent == XCB_WINDOW_NONE || parent == root || parent == current)
                break;
            current = parent;
        }
        if (current != window)
            return current;
        xcb_icccm_wm_hints_t hints{};
        if (xcb_icccm_get_wm_hints_reply(
                xcb, xcb_icccm_get_wm_hints(xcb, window), &hints, nullptr) != 0 &&
            (hints.flags & XCB_ICCCM_WM_HINT_WINDOW_GROUP) != 0 &&
            hints.window_group != XCB_WINDOW_NONE && hints.window_group != root &&
            hints.window_group != window) {
            // A group leader that names no class (often a hidden window) adds nothing.
            xcb_icccm_get_wm_class_reply_t leaderClass{};
            if (xcb_icccm_get_wm_class_reply(
                    xcb, xcb_icccm_get_wm_class(xcb, hints.window_group), &leaderClass, nullptr) !=
                0) {
                xcb_icccm_get_wm_class_reply_wipe(&leaderClass);
                return hints.window_group;
            }
        }
        return window;
    }

    WindowFacts facts(xcb_window_t window)
    {
        WindowFacts facts;
        facts.gtkApplicationId = QString::fromStdString(textProperty(window, gtkApplicationId));
        facts.kdeDesktopFile = QString::fromStdString(textProperty(window, kdeDesktopFile));
        xcb_icccm_get_wm_class_reply_t wmClass{};
        if (xcb_icccm_get_wm_class_reply(
                xcb, xcb_icccm_get_wm_class(xcb, window), &wmClass, nullptr) != 0) {
            if (wmClass.instance_name != nullptr)
                facts.wmClassInstance = QString::fromLatin1(wmClass.instance_name);
            if (wmClass.class_name != nullptr)
                facts.wmClassClass = QString::fromLatin1(wmClass.class_name);
            xcb_icccm_get_wm_class_reply_wipe(&wmClass);
        }
        // A process id means something only on the host that runs the client.
        const std::string machine = textProperty(window, XCB_ATOM_WM_CLIENT_MACHINE);
        std::uint32_t pid = 0;
        if ((machine.empty() || machine == host) &&
            xcb_ewmh_get_wm_pid_reply(&ewmh, xcb_ewmh_get_wm_pid(&ewmh, window), &pid, nullptr) !=
                0 &&
            pid > 0)
            facts.pid = pid;
        return facts;
    }

    // The window's own icon; null when it has none or an unusable one. The read is bounded, as
    // the value is another program's.
    QIcon icon(xcb_window_t window)
    {
        const auto cookie = xcb_get_property(
            xcb, 0, window, ewmh._NET_WM_ICON, XCB_ATOM_CARDINAL, 0, kMaxWindowIconValues);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(xcb, cookie, nullptr));
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL)
            return {};
        const int length = xcb_get_property_value_length(reply.get());
        if (length <= 0)
            return {};
        const std::span values(
            static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(length) / sizeof(std::uint32_t));
        return windowIcon(values);
    }

    // Docks, desktops and other furniture are no application the user works in.
    bool isFurniture(xcb_window_t window)
    {
        xcb_ewmh_get_atoms_reply_t types{};
        if (xcb_ewmh_get_wm_window_type_reply(
                &ewmh, xcb_ewmh_get_wm_window_type(&ewmh, window), &types, nullptr) == 0)
            return false;
        bool furniture = false;
        for (std::uint32_t i = 0; i < types.atoms_len; ++i) {
            const xcb_atom_t type = types.atoms[i];
            if (type == ewmh._NET_WM_WINDOW_TYPE_DOCK || type == ewmh._NET_WM_WINDOW_TYPE_DESKTOP)
                furniture = true;
        }
        xcb_ewmh_get_atoms_reply_wipe(&types);
        return furniture;
    }
};

std::unique_ptr<WindowSystemEwmh> WindowSystemEwmh::connect(const std::string &display,
                                                            const AppIdentityResolver &resolver)
{
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->xcb = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (connection->broken())
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->root = screens.data->root;

    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(connection->xcb, &connection->ewmh);
    if (xcb_ewmh_init_atoms_replies(&connection->ewmh, cookies, nullptr) == 0)
        return nullptr;
    connection->ewmhReady = true;
    connection->gtkApplicationId = connection->atom("_GTK_APPLICATION_ID");
    connection->kdeDesktopFile = connection->atom("_KDE_NET_WM_DESKTOP_FILE");
    connection->wmChangeState = connection->atom("WM_CHANGE_STATE");

    // Without a window manager that announces itself there is no active window to follow.
    xcb_window_t check = XCB_WINDOW_NONE;
    if (xcb_ewmh_get_supporting_wm_check_reply(
            &connection->ewmh,
            xcb_ewmh_get_supporting_wm_check(&connection->ewmh, connection->root),
            &check,
            nullptr) == 0 ||
        check == XCB_WINDOW_NONE)
        return nullptr;

    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const auto selected = xcb_change_window_attributes_checked(
        connection->xcb, connection->root, XCB_CW_EVENT_MASK, &mask);
    XcbReply<xcb_generic_error_t> error(xcb_request_check(connection->xcb, selected));
    if (error || connection->broken())
        return nullptr;
    return std::unique_ptr<WindowSystemEwmh>(new WindowSystemEwmh(std::move(connection), resolver));
}

WindowSystemEwmh::WindowSystemEwmh(std::unique_ptr<Connection> connection,
                                   const AppIdentityResolver &resolver)
    : m_connection(std::move(connection))
    , m_resolver(resolver)
{
    m_notifier = new QSocketNotifier(
        xcb_get_file_descriptor(m_connection->xcb), QSocketNotifier::Read, this);
    QObject::connect(
        m_notifier, &QSocketNotifier::activated, this, &WindowSystemEwmh::processEvents);
    refreshFront();
    scheduleProcessEvents();
}

WindowSystemEwmh::~WindowSystemEwmh() = default;

WindowSystem::Capabilities WindowSystemEwmh::capabilities() const
{
    if (m_connection->broken())
        return {};
    return Capability::observeFrontApplication | Capability::hideApplications |
           Capability::placeOwnWindows;
}

bool WindowSystemEwmh::isConnected() const
{
    return !m_connection->broken();
}

void WindowSystemEwmh::scheduleProcessEvents() const
{
    // A reply read from the socket may have brought events with it into xcb's queue, where the
    // socket notifier cannot see them.
    if (m_processScheduled)
        return;
    m_processScheduled = true;
    auto *self = const_cast<WindowSystemEwmh *>(this);
    QMetaObject::invokeMethod(self, &WindowSystemEwmh::processEvents, Qt::QueuedConnection);
}

void WindowSystemEwmh::processEvents()
{
    m_processScheduled = false;
    bool changed = false;
    while (xcb_generic_event_t *raw = xcb_poll_for_event(m_connection->xcb)) {
        XcbReply<xcb_generic_event_t> event(raw);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if (notify->window != m_connection->root)
            continue;
        // A new client list can mean the active window's application just set its properties.
        if (notify->atom == m_connection->ewmh._NET_ACTIVE_WINDOW ||
            notify->atom == m_connection->ewmh._NET_CLIENT_LIST)
            changed = true;
    }
    if (m_connection->broken()) {
        m_notifier->setEnabled(false);
        if (m_front) {
            m_front.reset();
            Q_EMIT applicationActivated();
        }
        return;
    }
    if (changed) {
        const auto before = m_front;
        refreshFront();
        if (m_front != before)
            Q_EMIT applicationActivated();
    }
    xcb_flush(m_connection->xcb);
}

void WindowSystemEwmh::refreshFront()
{
    const auto window = m_connection->activeWindow();
    if (!window) {
        m_front.reset();
        return;
    }
    m_front = m_resolver.resolve(m_connection->facts(m_connection->owner(*window)));
}

std::vector<RunningApplication> WindowSystemEwmh::runningApplications() const
{
    std::vector<RunningApplication> applications;
    m_listedWindows.clear();
    if (m_connection->broken())
        return applications;
    for (const xcb_window_t window : m_connection->clients(false)) {
        if (m_connection->isFurniture(window))
            continue;
        auto application = m_resolver.resolve(m_connection->facts(m_connection->owner(window)));
        if (!application)
            continue;
        m_listedWindows[application->id].push_back(window);
        const bool known =
            std::any_of(applications.begin(), applications.end(), [&](const auto &seen) {
                return seen.id == application->id;
            });
        if (!known)
            applications.push_back(std::move(*application));
    }
    scheduleProcessEvents();
    return applications;
}

std::vector<unsigned> WindowSystemEwmh::windowsOf(const QString &id, bool stackingOrder) const
{
    std::vector<unsigned> windows;
    if (m_connection->broken())
        return windows;
    for (const xcb_window_t window : m_connection->clients(stackingOrder)) {
        const auto application =
            m_resolver.resolve(m_connection->facts(m_connection->owner(window)));
        if (application && application->id == id)
            windows.push_back(window);
    }
    scheduleProcessEvents();
    return windows;
}

void WindowSystemEwmh::hide(const QString &id)
{
    const auto windows = windowsOf(id, false);
    for (const unsigned window : windows) {
        // ICCCM's request to iconify: a WM_CHANGE_STATE message to the root window.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_connection->wmChangeState;
        message.data.data32[0] = kIconicState;
        xcb_send_event(m_connection->xcb,
                       0,
                       m_connection->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(m_connection->xcb);
}

void WindowSystemEwmh::unhide(const QString &id)
{
    const auto windows = windowsOf(id, false);
    for (const unsigned window : windows) {
        // Mapping an iconic window asks the window manager to show it in its normal state.
        xcb_map_window(m_connection->xcb, window);
    }
    xcb_flush(m_connection->xcb);
}

void WindowSystemEwmh::activate(const QString &id)
{
    const auto windows = windowsOf(id, true);
    if (windows.empty())
        return;
    // The stacking list runs bottom to top. Source 2 says a pager asked, which window managers
    // let through their focus-stealing prevention.
    xcb_ewmh_request_change_active_window(&m_connection->ewmh,
                                          0,
                                          windows.back(),
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME,
                                          XCB_WINDOW_NONE);
    xcb_flush(m_connection->xcb);
}

std::optional<QRect> WindowSystemEwmh::applicationFrame(const QString &id) const
{
    const auto windows = windowsOf(id, true);
    if (windows.empty())
        return std::nullopt;
    xcb_connection_t *xcb = m_connection->xcb;
    const xcb_window_t window = windows.back();
    const auto geometryCookie = xcb_get_geometry(xcb, window);
    const auto translateCookie = xcb_translate_coordinates(xcb, window, m_connection->root, 0, 0);
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(xcb, geometryCookie, nullptr));
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(xcb, translateCookie, nullptr));
    if (!geometry || !origin || geometry->width == 0 || geometry->height == 0)
        return std::nullopt;
    // Our windows share the X screen's coordinates, so the root's are theirs too.
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QIcon WindowSystemEwmh::applicationIcon(const QString &id) const
{
    if (m_connection->broken())
        return {};
    // The windows the last listing found spare a walk over every client; one closed since
    // then just has no icon.
    const auto listed = m_listedWindows.constFind(id);
    const std::vector<unsigned> windows =
        listed != m_listedWindows.constEnd() ? *listed : windowsOf(id, false);
    QIcon icon;
    for (const unsigned window : windows) {
        icon = m_connection->icon(window);
        if (!icon.isNull())
            break;
    }
    scheduleProcessEvents();
    return icon;
}

bool WindowSystemEwmh::open(const QString &id)
{
    const DesktopEntry *entry = m_resolver.entries().byId(id);
    return entry != nullptr && entry->launch();
}

} // namespace ombrel::platform
