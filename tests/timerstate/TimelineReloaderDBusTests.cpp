/*
 * Sends a reload request over a real session bus and checks that a second connection receives it;
 * a further test uses a connection that never opened. Qt keeps named connections for the whole
 * process, so each test removes its own by name at the end.
 */
#include "platform/linux/TimelineReloaderDBus.h"

#include "WidgetCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// Stands for the widget host: listens on its own connection, as another process would.
class Listener : public QObject
{
    Q_OBJECT
public:
    QStringList kinds;
Q_SIGNALS:
    void received();
public Q_SLOTS:
    void reload(const QString &kind)
    {
        kinds << kind;
        Q_EMIT received();
    }
};

TEST(TimelineReloaderDBus, BroadcastsTheKindOnTheSessionBus)
{
    // The program runs inside dbus-run-session, so this bus is private to it.
    QDBusConnection sender = QDBusConnection::sessionBus();
    ASSERT_TRUE(sender.isConnected()) << "no session bus: run the program under dbus-run-session";
    QDBusConnection host =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("widget-host"));
    ASSERT_TRUE(host.isConnected());

    Listener listener;
    // The empty service name accepts the signal from any sender. The slot is looked up by its text
    // signature, so a renamed or retyped reload makes connect return false.
    ASSERT_TRUE(host.connect(QString(),
                             widgetcenter::path(),
                             widgetcenter::interfaceName(),
                             widgetcenter::reloadTimelinesSignal(),
                             &listener,
                             SLOT(reload(QString))));
    QSignalSpy spy(&listener, &Listener::received);

    platform::TimelineReloaderDBus reloader(sender);
    reloader.reloadTimelines("org.ombrel.timer");

    // Delivery needs a running event loop, which wait() provides, returning as soon as the signal
    // arrives.
    EXPECT_TRUE(spy.wait(5000));
    EXPECT_EQ(listener.kinds, QStringList{QStringLiteral("org.ombrel.timer")});
    QDBusConnection::disconnectFromBus(QStringLiteral("widget-host"));
}

TEST(TimelineReloaderDBus, ADisconnectedBusIsQuiet)
{
    QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/ombrel-bus"), QStringLiteral("nowhere"));
    ASSERT_FALSE(nowhere.isConnected());
    platform::TimelineReloaderDBus reloader(nowhere);
    // Nothing is asserted afterwards: the test passes if the call returns without throwing.
    reloader.reloadTimelines("org.ombrel.timer");
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
} // namespace ombrel

#include "TimelineReloaderDBusTests.moc"
