/*
 * Creates X11 windows through raw xcb requests and sets on them just the properties a test fills
 * in. One connection serves the object from constructor to destructor, and the windows live as
 * long as it does. In create() the properties go onto the window before it is mapped, so a window
 * manager finds them complete when it takes the window on.
 */
#include "TestWindows.h"

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ombrel::test {

// Defined here so that the header needs no xcb types. The screen points into the setup data of the
// connection and is valid only until the disconnect.
struct TestWindows::Connection
{
    xcb_connection_t *xcb = nullptr;
    xcb_screen_t *screen = nullptr;

    xcb_atom_t atom(const char *name) const
    {
        // The 0 asks the server to create the atom if it does not exist yet. Waiting for the reply
        // costs a round trip per call.
        const auto cookie =
            xcb_intern_atom(xcb, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(xcb, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        // The caller owns an xcb reply and frees it with free(), which also accepts the null of a
        // failed request.
        std::free(reply);
        return atom;
    }
};

TestWindows::TestWindows(const QString &display)
    : m_connection(std::make_unique<Connection>())
{
    int screenNumber = 0;
    m_connection->xcb = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    // xcb_connect returns a non-null object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(m_connection->xcb) != 0)
        throw std::runtime_error("no X server at " + display.toStdString());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection->xcb));
    // The display string selects the screen: a name ending in .1 gives 1, and one step leads from
    // the first root to the second.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_connection->screen = screens.data;
}

TestWindows::~TestWindows()
{
    // The server destroys a client's windows when its connection closes, so the ids handed out by
    // create() end here.
    xcb_disconnect(m_connection->xcb);
}

std::uint32_t TestWindows::create(const Properties &properties)
{
    xcb_connection_t *xcb = m_connection->xcb;
    const xcb_window_t window = xcb_generate_id(xcb);
    xcb_create_window(xcb,
                      XCB_COPY_FROM_PARENT,
                      window,
                      m_connection->screen->root,
                      10,
                      10,
                      120,
                      80,
                      0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      m_connection->screen->root_visual,
                      0,
                      nullptr);
    if (!properties.wmInstance.isEmpty() || !properties.wmClass.isEmpty()) {
        // WM_CLASS is two strings, each with its own terminating zero: "maps" and "Maps" make 10
        // bytes. If only one is given, the other is still written as an empty string.
        const QByteArray value = properties.wmInstance + '\0' + properties.wmClass + '\0';
        xcb_icccm_set_wm_class(
            xcb, window, static_cast<std::uint32_t>(value.size()), value.constData());
    }
    if (!properties.gtkApplicationId.isEmpty())
        xcb_change_property(xcb,
                            XCB_PROP_MODE_REPLACE,
                            window,
                            m_connection->atom("_GTK_APPLICATION_ID"),
                            m_connection->atom("UTF8_STRING"),
                            8,
                            static_cast<std::uint32_t>(properties.gtkApplicationId.size()),
                            properties.gtkApplicationId.constData());
    if (!properties.clientMachine.isEmpty())
        xcb_icccm_set_wm_client_machine(xcb,
                                        window,
                                        XCB_ATOM_STRING,
                                        8,
                                        static_cast<std::uint32_t>(properties.clientMachine.size()),
                                        properties.clientMachine.constData());
    if (properties.pid != 0)
        xcb_change_property(xcb,
                            XCB_PROP_MODE_REPLACE,
                            window,
                            m_connection->atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL,
                            32,
                            1,
                            &properties.pid);
    // In format 32 the length counts 32-bit values, not bytes: a single 16 by 16 icon is width,
    // height and 256 pixels, so 258.
    if (!properties.netWmIcon.empty())
        xcb_change_property(xcb,
                            XCB_PROP_MODE_REPLACE,
                            window,
                            m_connection->atom("_NET_WM_ICON"),
                            XCB_ATOM_CARDINAL,
                            32,
                            static_cast<std::uint32_t>(properties.netWmIcon.size()),
                            properties.netWmIcon.data());
    if (properties.transientFor != 0)
        xcb_icccm_set_wm_transient_for(xcb, window, properties.transientFor);
    // The window takes focus, so that the window manager lets it become active.
    xcb_icccm_wm_hints_t hints{};
    // The setters add their flag to the ones already there, so the hints have to start zeroed.
    xcb_icccm_wm_hints_set_input(&hints, 1);
    if (properties.group != 0)
        xcb_icccm_wm_hints_set_window_group(&hints, properties.group);
    xcb_icccm_set_wm_hints(xcb, window, &hints);
    // A window left unmapped still exists with its properties, so it can serve as the hidden
    // leader of a group.
    if (properties.mapped)
        xcb_map_window(xcb, window);
    // xcb buffers requests; without the flush the returned id could name a window the server has
    // not heard of.
    xcb_flush(xcb);
    return window;
}

} // namespace ombrel::test
