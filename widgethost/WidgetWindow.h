#pragma once

#include "WidgetExtension.h"
#include "WidgetSchedule.h"
#include "windows/DesktopCardWindow.h"

#include <QTimer>

#include <functional>
#include <optional>

namespace ombrel {

// One placed widget: a card on the desktop layer drawing the entry of its timeline that is due
// now.
class WidgetWindow final : public DesktopCardWindow
{
    Q_OBJECT
public:
    // `masked`: cut the window to the card's shape, for a desktop that shows no translucency,
    // through `hints` (not owned, may be null) where they can. `clock` gives the wall-clock date
    // (tests pass their own).
    WidgetWindow(const WidgetExtension &extension,
                 WidgetFamily family,
                 bool masked,
                 std::function<Date()> clock = dateNow,
                 platform::OwnWindowHints *hints = nullptr);

    [[nodiscard]] WidgetFamily family() const { return m_family; }

    // Shows `timeline` from now on, in place of the one before.
    void setTimeline(TimerTimeline timeline);
    // The view as it is drawn at this moment.
    [[nodiscard]] TimerWidgetView view() const;
    // The card and the entry's view, as the window paints them.
    static void paintCard(QPainter &painter,
                          const QRectF &bounds,
                          const WidgetExtension &extension,
                          const TimerWidgetView &view,
                          std::optional<Date> countdownAt);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Puts up the entry due now and sets the timers for what changes next.
    void refresh();
    [[nodiscard]] bool countsDown(Date now) const;

    const WidgetExtension &m_extension;
    WidgetFamily m_family;
    std::function<Date()> m_clock;
    WidgetSchedule m_schedule;
    TimerEntry m_entry;
    QTimer m_nextEntry; // the next entry's date
    QTimer m_tick;      // the next second of the live countdown
    QTimer m_wallCheck; // catches up after a suspend or a change of the clock
};

} // namespace ombrel
