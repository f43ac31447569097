#pragma once

#include "WidgetExtension.h"
#include "WidgetSchedule.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace ombrel {

// One placed widget: a frameless window on the desktop below the normal windows, drawing the
// entry of its timeline that is due now on a rounded card. Dragging it moves it.
class WidgetWindow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 23;

    // `masked`: cut the window to the card's shape, for a desktop that shows no translucency.
    // `clock` gives the wall-clock date (tests pass their own).
    WidgetWindow(const WidgetExtension &extension,
                 WidgetFamily family,
                 bool masked,
                 std::function<Date()> clock = dateNow);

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

Q_SIGNALS:
    void moved(QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Puts up the entry due now and sets the timers for what changes next.
    void refresh();
    [[nodiscard]] bool countsDown(Date now) const;

    const WidgetExtension &m_extension;
    WidgetFamily m_family;
    bool m_masked;
    std::function<Date()> m_clock;
    WidgetSchedule m_schedule;
    TimerEntry m_entry;
    QTimer m_nextEntry; // the next entry's date
    QTimer m_tick;      // the next second of the live countdown
    QTimer m_wallCheck; // catches up after a suspend or a change of the clock
    std::optional<QPoint> m_dragOffset;
};

} // namespace ombrel
