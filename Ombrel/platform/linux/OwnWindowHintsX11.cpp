/*
 * Sets taskbar, pager and desktop hints on the application's own X11 windows over the connection
 * Qt already holds. Each change takes one of two routes: a window that is not visible gets its
 * properties written directly, while for a visible one the window manager is asked by a message to
 * the root window. The public methods queue their requests through the shared helpers and flush
 * once at the end. Where Qt does not run on X11, the factory hands out the null implementation
 * instead.
 */
#include "platform/linux/OwnWindowHintsX11.h"

#include "platform/linux/WindowShapeXcb.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace ombrel::platform {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kRemove = 0;
constexpr std::uint32_t kAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

xcb_connection_t *xcb(void *connection)
{
    return static_cast<xcb_connection_t *>(connection);
}

// Waits for a round trip to the server at each call. The atom is created if it does not exist yet,
// so none comes back only when the request fails.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Takes the first screen's root, or none when the setup lists no screen.
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

void sendToRoot(xcb_connection_t *c,
                xcb_window_t window,
                xcb_atom_t type,
                std::initializer_list<std::uint32_t> data)
{
    // The event has room for five 32-bit values, so callers must not pass more; those left out
    // stay zero.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    int i = 0;
    for (std::uint32_t value : data)
        event.data.data32[i++] = value;
    // Window managers select for these two masks on the root window, which is how the request
    // reaches them.
    xcb_send_event(c,
                   0,
                   rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// Adds `add` to and takes `remove` from the _NET_WM_STATE of a window that is not mapped, keeping
// what else is there (Qt's own states among them).
void changeStateProperty(xcb_connection_t *c,
                         xcb_window_t window,
                         xcb_atom_t netWmState,
                         const std::vector<xcb_atom_t> &add,
                         const std::vector<xcb_atom_t> &remove)
{
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr)) {
        // A property that is not set comes back with format 0, which leaves the list empty, so
        // only the added states are written.
        if (reply->format == 32) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int n = xcb_get_property_value_length(reply) / 4;
            states.assign(values, values + n);
        }
        std::free(reply);
    }
    // States about to be added are taken out too, so that appending them cannot leave duplicates:
    // with A and B present, adding B and C gives A, B, C.
    std::erase_if(states, [&](xcb_atom_t a) {
        return std::find(remove.begin(), remove.end(), a) != remove.end() ||
               std::find(add.begin(), add.end(), a) != add.end();
    });
    states.insert(states.end(), add.begin(), add.end());
    xcb_change_property(c,
                        XCB_PROP_MODE_REPLACE,
                        window,
                        netWmState,
                        XCB_ATOM_ATOM,
                        32,
                        static_cast<std::uint32_t>(states.size()),
                        states.data());
}

// Switches the named states on or off together. For a visible window they go out in pairs, so
// three names take two messages, the second with an empty second slot.
void changeStates(xcb_connection_t *c,
                  QWindow &window,
                  const std::vector<const char *> &names,
                  bool on)
{
    // winId() creates the native window if there is none yet, so the hints can be set before the
    // first show.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    for (const char *name : names)
        atoms.push_back(atom(c, name));
    // A window manager reads the property when the window is mapped; from then on it maintains the
    // states itself and has to be asked to change them.
    if (!window.isVisible()) {
        changeStateProperty(c,
                            id,
                            netWmState,
                            on ? atoms : std::vector<xcb_atom_t>{},
                            on ? std::vector<xcb_atom_t>{} : atoms);
    } else {
        // The message carries at most two states.
        for (std::size_t i = 0; i < atoms.size(); i += 2)
            sendToRoot(c,
                       id,
                       netWmState,
                       {on ? kAdd : kRemove,
                        atoms[i],
                        i + 1 < atoms.size() ? atoms[i + 1] : xcb_atom_t(XCB_ATOM_NONE),
                        kSourceApplication,
                        0});
    }
}

} // namespace

std::unique_ptr<OwnWindowHintsX11> OwnWindowHintsX11::create()
{
    // The interface is null when Qt runs on another platform plugin, such as Wayland, and there is
    // no application object at all before QGuiApplication is made.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // The connection is borrowed from Qt, so it must not be disconnected here and is usable only
    // while the application object lives.
    return std::unique_ptr<OwnWindowHintsX11>(new OwnWindowHintsX11(x11->connection()));
}

OwnWindowHintsX11::OwnWindowHintsX11(void *connection)
    : m_connection(connection)
{}

void OwnWindowHintsX11::makeDesktopPanel(QWindow &window)
{
    xcb_connection_t *c = xcb(m_connection);
    const auto id = static_cast<xcb_window_t>(window.winId());
    changeStates(c,
                 window,
                 {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                 true);
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    // The desktop number follows the same split as the states: a property before the window is
    // shown, a request afterwards.
    if (!window.isVisible())
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    else
        sendToRoot(c, id, desktop, {kAllDesktops, kSourceApplication, 0, 0, 0});
    // xcb buffers requests, so without the flush they could wait until something else sends them.
    xcb_flush(c);
}

void OwnWindowHintsX11::setShownInTaskbar(QWindow &window, bool shown)
{
    xcb_connection_t *c = xcb(m_connection);
    // The hints say what to skip, hence the negation: shown removes both states and hidden adds
    // them. The sticky state is left alone.
    changeStates(c, window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, !shown);
    xcb_flush(c);
}

bool OwnWindowHintsX11::showsTranslucency() const
{
    // Asked anew at each call, so the answer follows a compositing manager that starts or quits
    // while the application runs.
    xcb_connection_t *c = xcb(m_connection);
    // The compositing manager owns the selection _NET_WM_CM_S<screen>; we use the first screen.
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

bool OwnWindowHintsX11::setShapeInDevicePixels(QWindow &window, const QRegion &devicePixels)
{
    // The qualified name picks the free function; unqualified, the call would find this method
    // again and recurse without end.
    return platform::setShapeInDevicePixels(window, devicePixels);
}

std::unique_ptr<OwnWindowHints> makeOwnWindowHints()
{
    // Callers always get an object, so they need no null check when X11 is not in use.
    if (std::unique_ptr<OwnWindowHintsX11> x11 = OwnWindowHintsX11::create())
        return x11;
    return std::make_unique<NullOwnWindowHints>();
}

} // namespace ombrel::platform
