/*
 * Turns the compositor's idle and resumed events into a number of seconds. connect() binds a seat
 * and the notifier through the registry; idleSeconds() then pumps the connection, renews the
 * notification if the threshold changed, and works out the answer from the flag and time stamp
 * that the listener left in Connection. A socket notifier runs the same pump between queries, so
 * that events are stamped close to their arrival. Once the connection is marked lost it stays so,
 * and later queries return none.
 */
#include "platform/linux/IdleTimeExtIdleNotify.h"

#include "ext-idle-notify-v1-client.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <poll.h>

namespace ombrel::platform {

using Clock = std::chrono::steady_clock;

// The Wayland listeners and the socket callback hold its raw address, so it must not be copied or
// moved; only the unique_ptr that owns it changes hands.
struct IdleTimeExtIdleNotify::Connection
{
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    ext_idle_notifier_v1 *notifier = nullptr;
    ext_idle_notification_v1 *notification = nullptr;
    std::unique_ptr<QSocketNotifier> socket;
    double threshold = -1.0; // of the current notification
    bool idled = false;
    Clock::time_point idledAt;
    bool lost = false;

    // The socket notifier goes first because it watches the display's descriptor, and the display
    // goes last because the other objects are proxies on it. The null checks cover a connect()
    // that gave up halfway.
    ~Connection()
    {
        socket.reset();
        if (notification != nullptr)
            ext_idle_notification_v1_destroy(notification);
        if (notifier != nullptr)
            ext_idle_notifier_v1_destroy(notifier);
        if (seat != nullptr)
            wl_seat_destroy(seat);
        if (registry != nullptr)
            wl_registry_destroy(registry);
        if (display != nullptr)
            wl_display_disconnect(display);
    }

    // Reads and handles whatever the compositor has sent, without waiting for more.
    void pump()
    {
        if (lost)
            return;
        // Preparing to read fails while events are still queued, so those are dispatched until the
        // queue is empty.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                lost = true;
                return;
            }
        }
        wl_display_flush(display);
        pollfd ready{wl_display_get_fd(display), POLLIN, 0};
        // A prepared read must end in either a read or a cancel. The poll has a time-out of zero,
        // so an idle socket leads straight to the cancel.
        if (::poll(&ready, 1, 0) > 0) {
            if (wl_display_read_events(display) < 0)
                lost = true;
        } else {
            wl_display_cancel_read(display);
        }
        // Reading only queues the events; this dispatch runs the listeners, so idled and idledAt
        // are up to date on return.
        if (!lost && wl_display_dispatch_pending(display) < 0)
            lost = true;
        if (lost || wl_display_get_error(display) != 0) {
            lost = true;
            socket.reset();
        }
    }

    // A notification's time-out is fixed when it is made, so a new threshold means replacing the
    // object and dropping the old idle state with it.
    void notifyAt(double seconds)
    {
        if (notification != nullptr)
            ext_idle_notification_v1_destroy(notification);
        threshold = seconds;
        idled = false;
        // Rounded up so that the time-out is not shorter than the threshold: 2.0005 s gives 2001
        // ms. Zero becomes 1 ms, and the upper bound still fits in 32 bits.
        const double milliseconds = std::clamp(std::ceil(seconds * 1000.0), 1.0, 4.0e9);
        notification = ext_idle_notifier_v1_get_idle_notification(
            notifier, static_cast<std::uint32_t>(milliseconds), seat);
        // Static because libwayland keeps the pointer and does not copy the listener.
        static const ext_idle_notification_v1_listener listener = {
            .idled =
                [](void *data, ext_idle_notification_v1 *) {
                    auto *self = static_cast<Connection *>(data);
                    self->idled = true;
                    self->idledAt = Clock::now();
                },
            .resumed =
                [](void *data, ext_idle_notification_v1 *) {
                    static_cast<Connection *>(data)->idled = false;
                },
        };
        ext_idle_notification_v1_add_listener(notification, &listener, this);
        wl_display_flush(display);
    }
};

namespace {

// Runs during the roundtrip in connect(). The first seat and the first notifier are kept and later
// ones ignored, so idleness is that of one seat.
void announce(
    void *data, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t)
{
    auto *connection = static_cast<IdleTimeExtIdleNotify::Connection *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && connection->seat == nullptr) {
        connection->seat =
            static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 &&
               connection->notifier == nullptr) {
        connection->notifier = static_cast<ext_idle_notifier_v1 *>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    }
}

void withdraw(void *, wl_registry *, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {.global = announce, .global_remove = withdraw};

} // namespace

std::unique_ptr<IdleTimeExtIdleNotify> IdleTimeExtIdleNotify::connect(const QString &display)
{
    auto connection = std::make_unique<Connection>();
    const QByteArray name = display.toUtf8();
    connection->display = wl_display_connect(display.isEmpty() ? nullptr : name.constData());
    if (connection->display == nullptr)
        return nullptr;
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
    // The compositor announces its globals before it answers the roundtrip, so a pointer still
    // null here means that the global is not offered.
    if (wl_display_roundtrip(connection->display) < 0 || connection->seat == nullptr ||
        connection->notifier == nullptr)
        return nullptr;
    Connection *raw = connection.get();
    connection->socket =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(raw->display), QSocketNotifier::Read);
    QObject::connect(
        raw->socket.get(), &QSocketNotifier::activated, raw->socket.get(), [raw] { raw->pump(); });
    return std::unique_ptr<IdleTimeExtIdleNotify>(new IdleTimeExtIdleNotify(std::move(connection)));
}

IdleTimeExtIdleNotify::IdleTimeExtIdleNotify(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{}

IdleTimeExtIdleNotify::~IdleTimeExtIdleNotify() = default;

std::optional<double> IdleTimeExtIdleNotify::idleSeconds(double threshold)
{
    Connection &c = *m_connection;
    // A resumed event may be waiting in the socket; without this the answer would still count the
    // user as idle.
    c.pump();
    if (c.lost)
        return std::nullopt;
    if (threshold != c.threshold)
        c.notifyAt(threshold);
    if (!c.idled)
        return 0.0;
    // With a threshold of 60 and an idled event 15 seconds ago, the answer is 75.
    return c.threshold + std::chrono::duration<double>(Clock::now() - c.idledAt).count();
}

} // namespace ombrel::platform
