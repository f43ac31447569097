#pragma once

#include "platform/TimelineReloader.h"

#include <QDBusConnection>

namespace ombrel::platform {

// Broadcasts org.ombrel.WidgetCenter.ReloadTimelines(kind) from /org/ombrel/WidgetCenter on the
// given bus (the session bus, or a private one in tests).
class TimelineReloaderDBus final : public TimelineReloader
{
public:
    explicit TimelineReloaderDBus(QDBusConnection connection);

    void reloadTimelines(std::string_view kind) override;

private:
    QDBusConnection m_connection;
};

} // namespace ombrel::platform
