#include "platform/linux/CalendarSystem.h"

#include "Error.h"

#include <QLocale>
#include <QTimeZone>

namespace ombrel::platform {

Calendar CalendarSystem::calendar() const
{
    // Qt counts weekdays from Monday = 1 to Sunday = 7; the calendar from Sunday = 1.
    const int qtDay = static_cast<int>(QLocale().firstDayOfWeek());
    const int firstWeekday = qtDay % 7 + 1;
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    try {
        return Calendar(std::string_view(zone.constData(), static_cast<std::size_t>(zone.size())),
                        firstWeekday);
    } catch (const Error &) {
        return Calendar::utc(firstWeekday);
    }
}

} // namespace ombrel::platform
