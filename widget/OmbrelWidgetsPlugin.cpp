// The widget program as a plug-in that the widget host loads into its own process.
#include "WidgetExtension.h"

#include <QObject>

namespace ombrel {

// Passes each call of the WidgetExtension interface on to m_widget, so the plug-in behaves as the
// TimerWidgetExtension that the tests use directly. QObject must stay the first base, as moc
// requires, and Q_INTERFACES lets qobject_cast find the extension interface on the loaded object.
class OmbrelWidgetsPlugin final : public QObject, public WidgetExtension
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OMBREL_WIDGET_EXTENSION_IID FILE "OmbrelWidgets.json")
    Q_INTERFACES(ombrel::WidgetExtension)

public:
    [[nodiscard]] WidgetConfiguration configuration() const override
    {
        return m_widget.configuration();
    }
    [[nodiscard]] TimerEntry placeholder() const override { return m_widget.placeholder(); }
    void getSnapshot(const WidgetContext &context,
                     const std::function<void(const TimerEntry &)> &completion) const override
    {
        m_widget.getSnapshot(context, completion);
    }
    void getTimeline(const WidgetContext &context,
                     const std::function<void(const TimerTimeline &)> &completion) const override
    {
        m_widget.getTimeline(context, completion);
    }
    // The callback is taken by value and moved on, so m_widget receives it without another copy.
    void prepare(std::function<void()> ready) override { m_widget.prepare(std::move(ready)); }
    void paint(QPainter &painter,
               const QRectF &bounds,
               const TimerWidgetView &view,
               std::optional<Date> countdownAt) const override
    {
        m_widget.paint(painter, bounds, view, countdownAt);
    }

private:
    // Held by value, so it lives exactly as long as the plug-in object.
    TimerWidgetExtension m_widget;
};

} // namespace ombrel

#include "OmbrelWidgetsPlugin.moc"
