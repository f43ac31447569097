#pragma once

#include "OmbrelWidgets.h"
#include "TimerProvider.h"
#include "TimerWidgetView.h"

#include <QtPlugin>

#include <functional>
#include <optional>

class QPainter;

namespace ombrel {

// What a widget host sees of a widget program that it has loaded: the configuration, the
// provider's three requests and the drawing of an entry. The widget runs inside the host's
// process and talks to no one else.
class WidgetExtension
{
public:
    virtual ~WidgetExtension() = default;

    [[nodiscard]] virtual WidgetConfiguration configuration() const = 0;
    [[nodiscard]] virtual TimerEntry placeholder() const = 0;
    virtual void getSnapshot(const WidgetContext &context,
                             const std::function<void(const TimerEntry &)> &completion) const = 0;
    virtual void
    getTimeline(const WidgetContext &context,
                const std::function<void(const TimerTimeline &)> &completion) const = 0;

    // Makes what drawing needs ahead of the first paint, off the calling thread, and then calls
    // `ready` (on some other thread).
    virtual void prepare(std::function<void()> ready) = 0;
    virtual void paint(QPainter &painter,
                       const QRectF &bounds,
                       const TimerWidgetView &view,
                       std::optional<Date> countdownAt) const = 0;
};

// The timer widget itself, for a host that links it rather than loading the plug-in.
class TimerWidgetExtension final : public WidgetExtension
{
public:
    // Chooses the widget's landscape size: call before anything is drawn.
    TimerWidgetExtension();

    [[nodiscard]] WidgetConfiguration configuration() const override;
    [[nodiscard]] TimerEntry placeholder() const override;
    void getSnapshot(const WidgetContext &context,
                     const std::function<void(const TimerEntry &)> &completion) const override;
    void getTimeline(const WidgetContext &context,
                     const std::function<void(const TimerTimeline &)> &completion) const override;
    void prepare(std::function<void()> ready) override;
    void paint(QPainter &painter,
               const QRectF &bounds,
               const TimerWidgetView &view,
               std::optional<Date> countdownAt) const override;

private:
    TimerProvider m_provider;
};

} // namespace ombrel

#define OMBREL_WIDGET_EXTENSION_IID "org.ombrel.WidgetExtension/1"
Q_DECLARE_INTERFACE(ombrel::WidgetExtension, OMBREL_WIDGET_EXTENSION_IID)
