#include "platform/linux/TimelineReloaderDBus.h"

#include "WidgetCenter.h"

#include <QDBusMessage>

#include <utility>

namespace ombrel::platform {

TimelineReloaderDBus::TimelineReloaderDBus(QDBusConnection connection)
    : m_connection(std::move(connection))
{}

void TimelineReloaderDBus::reloadTimelines(std::string_view kind)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        widgetcenter::path(), widgetcenter::interfaceName(), widgetcenter::reloadTimelinesSignal());
    signal << QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size()));
    // A bus that has gone away only loses a hint: the host also watches the shared container.
    (void)m_connection.send(signal);
}

} // namespace ombrel::platform
