/*
 * Asks the X server for the idle time on each query. connect() opens the connection, checks for
 * the screensaver extension and finds the root window of the display's default screen;
 * idleSeconds() sends one request for that window and waits for the reply. A step that fails in
 * connect() returns null, and Connection's destructor closes what was opened.
 */
#include "platform/linux/IdleTimeXss.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace ombrel::platform {

struct IdleTimeXss::Connection
{
    xcb_connection_t *xcb = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection()
    {
        if (xcb != nullptr)
            xcb_disconnect(xcb);
    }
};

std::unique_ptr<IdleTimeXss> IdleTimeXss::connect(const std::string &display)
{
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->xcb = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    // xcb_connect does not return null, so a failure shows only here; even a failed connection has
    // to be passed to xcb_disconnect.
    if (xcb_connection_has_error(connection->xcb) != 0)
        return nullptr;
    // This reply belongs to xcb's cache and must not be freed, unlike the one in idleSeconds().
    const xcb_query_extension_reply_t *extension =
        xcb_get_extension_data(connection->xcb, &xcb_screensaver_id);
    if (extension == nullptr || extension->present == 0)
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb));
    // Screens can only be reached in order: number 1 takes one step.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->root = screens.data->root;
    return std::unique_ptr<IdleTimeXss>(new IdleTimeXss(std::move(connection)));
}

IdleTimeXss::IdleTimeXss(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{}

IdleTimeXss::~IdleTimeXss() = default;

std::optional<double> IdleTimeXss::idleSeconds(double /*threshold*/)
{
    xcb_connection_t *xcb = m_connection->xcb;
    if (xcb_connection_has_error(xcb) != 0)
        return std::nullopt;
    const auto cookie = xcb_screensaver_query_info(xcb, m_connection->root);
    xcb_screensaver_query_info_reply_t *reply =
        xcb_screensaver_query_info_reply(xcb, cookie, nullptr);
    if (reply == nullptr)
        return std::nullopt;
    const double seconds = reply->ms_since_user_input / 1000.0;
    std::free(reply);
    return seconds;
}

} // namespace ombrel::platform
