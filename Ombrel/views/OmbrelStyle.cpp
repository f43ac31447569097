/*
 * Draws buttons, progress bars, scroll bars and focus rings in the application's own look and
 * leaves the other elements to Fusion, which it wraps as a proxy. Each draw method picks its cases
 * in a switch: a handled case returns, while a break, also taken when the option is not of the
 * expected type, goes on to the base style. Push and tool buttons share paintButtonFace(), which
 * takes its colours from the option's palette; the bars' fills are resolved from the theme for the
 * widget. pixelMetric() and sizeFromContents() supply sizes that go with these drawings.
 */
#include "views/OmbrelStyle.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace ombrel {

namespace {

constexpr qreal kRadius = 6;

// Blends from a towards b: 0 gives a, 1 gives b, and a channel of 200 against 100 at 0.45 gives
// 155. Alpha is not carried over; the result is opaque.
QColor mixed(const QColor &a, const QColor &b, qreal amount)
{
    auto channel = [amount](int x, int y) {
        return qRound(x + (y - x) * amount);
    };
    return QColor(
        channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

// Focus alone is not enough for a ring: the option must also carry the keyboard navigation flag.
bool keyboardFocus(const QStyleOption *option)
{
    return option->state.testFlag(QStyle::State_HasFocus) &&
           option->state.testFlag(QStyle::State_KeyboardFocusChange);
}

// Without a widget or the property the result is empty, for which segmentPath() rounds all four
// corners.
QString segmentOf(const QWidget *widget)
{
    return widget ? widget->property(OmbrelStyle::kSegmentProperty).toString() : QString();
}

// A rounded rectangle whose corners are rounded only on the ends of a segmented row.
QPainterPath segmentPath(const QRectF &rect, const QString &segment)
{
    QPainterPath path;
    if (segment == QStringLiteral("middle")) {
        path.addRect(rect);
        return path;
    }
    // An end piece is a fully rounded rectangle united with a plain one over the half that meets
    // its neighbour: "first" covers the right half, so the right corners turn square and the left
    // ones stay round. The union gives the frame a single outline to follow, without the edges
    // where the two shapes overlap.
    path.addRoundedRect(rect, kRadius, kRadius);
    QPainterPath square;
    if (segment == QStringLiteral("first"))
        square.addRect(QRectF(rect.center().x(), rect.top(), rect.width() / 2, rect.height()));
    else if (segment == QStringLiteral("last"))
        square.addRect(QRectF(rect.left(), rect.top(), rect.width() / 2, rect.height()));
    else
        return path;
    return path.united(square).simplified();
}

// The face of a button: the surface colour, a shade darker hovered, the line colour pressed
// or chosen; a frame in the line colour.
void paintButtonFace(QPainter *painter,
                     const QStyleOption *option,
                     const QWidget *widget,
                     bool flat)
{
    const QPalette &palette = option->palette;
    const bool enabled = option->state.testFlag(QStyle::State_Enabled);
    const bool down = option->state.testFlag(QStyle::State_Sunken);
    const bool on = option->state.testFlag(QStyle::State_On);
    const bool hover = enabled && option->state.testFlag(QStyle::State_MouseOver);
    // The Active group is read whatever the widget's state, so the colours stay the same when the
    // window loses focus.
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor line = palette.color(QPalette::Active, QPalette::Mid);
    QColor fill = face;
    // A flat button has no frame and no fill at rest, and being chosen does not change that. Its
    // hover colour starts from Window, the page beneath it, and pressed wins over hovered.
    if (flat) {
        fill = Qt::transparent;
        if (down)
            fill = line;
        else if (hover)
            fill = mixed(palette.color(QPalette::Active, QPalette::Window), line, 0.5);
    } else if (down || on) {
        fill = line;
    } else if (hover) {
        fill = mixed(face, line, 0.45);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QString segment = segmentOf(widget);
    // With the half pixel inset the 1 pixel frame falls on whole pixels instead of blurring over
    // two.
    const QRectF rect = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = segmentPath(rect, segment);
    painter->fillPath(path, fill);
    if (!flat) {
        // A disabled button's frame moves two fifths of the way to the face colour and so looks
        // fainter.
        painter->setPen(QPen(enabled ? line : mixed(line, face, 0.4), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }
    painter->restore();
}

} // namespace

// The proxy takes ownership of the Fusion style it is given.
OmbrelStyle::OmbrelStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("ombrel"));
}

// Repeated calls do nothing while an OmbrelStyle is the current style. QApplication takes
// ownership of the new one.
void OmbrelStyle::install()
{
    if (!qobject_cast<OmbrelStyle *>(QApplication::style()))
        QApplication::setStyle(new OmbrelStyle);
}

void OmbrelStyle::drawPrimitive(PrimitiveElement element,
                                const QStyleOption *option,
                                QPainter *painter,
                                const QWidget *widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        ViewKit::paintFocusRing(*painter, QRectF(option->rect), 4, widget);
        return;
    case PE_PanelButtonCommand:
        paintButtonFace(painter, option, widget, false);
        return;
    case PE_PanelButtonTool: {
        // A tool button keeps one look whether it is checked or not (disclosure headers).
        QStyleOption plain(*option);
        // The copy holds just the base part of the option, which is all that paintButtonFace()
        // reads.
        plain.state &= ~State_On;
        const bool raised = option->state & (State_Raised | State_Sunken | State_MouseOver);
        if (!raised && !(option->state & State_On))
            return;
        paintButtonFace(painter, &plain, widget, true);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void OmbrelStyle::drawControl(ControlElement element,
                              const QStyleOption *option,
                              QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    case CE_PushButton: {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (!button)
            break;
        // Bevel, label and ring are drawn in this order so that each lies on top of the one
        // before. The bevel call comes back to the case below, and the label goes to the base
        // style.
        drawControl(CE_PushButtonBevel, option, painter, widget);
        QStyleOptionButton label(*button);
        label.rect = subElementRect(SE_PushButtonContents, option, widget);
        drawControl(CE_PushButtonLabel, &label, painter, widget);
        if (keyboardFocus(option))
            ViewKit::paintFocusRing(*painter, QRectF(option->rect), kRadius, widget);
        return;
    }
    case CE_PushButtonBevel: {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (!button)
            break;
        paintButtonFace(painter, option, widget, button->features & QStyleOptionButton::Flat);
        return;
    }
    case CE_ProgressBarGroove: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF rect(option->rect);
        const qreal radius = std::min(rect.height(), rect.width()) / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(OmbrelTheme::line().resolve(widget));
        painter->drawRoundedRect(rect, radius, radius);
        painter->restore();
        return;
    }
    case CE_ProgressBarContents: {
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
        if (!bar)
            break;
        // Widened to 64 bits, since maximum minus minimum can overflow an int. Progress 25 in a
        // range of 0 to 100 gives 0.25; a bar with equal ends, as a busy one has, shows the groove
        // alone.
        const qint64 span = qint64(bar->maximum) - bar->minimum;
        if (span <= 0)
            return;
        const qreal fraction =
            std::clamp(qreal(qint64(bar->progress) - bar->minimum) / qreal(span), 0.0, 1.0);
        QRectF rect(option->rect);
        rect.setWidth(rect.width() * fraction);
        if (rect.width() <= 0)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Taken from the whole bar, not from the chunk, to match the groove's round ends.
        const qreal radius = std::min<qreal>(option->rect.height(), option->rect.width()) / 2;
        // The chunk is clipped to the track so that a short one keeps the track's round end.
        QPainterPath track;
        track.addRoundedRect(QRectF(option->rect), radius, radius);
        painter->setClipPath(track);
        painter->setPen(Qt::NoPen);
        painter->setBrush(OmbrelTheme::accent().resolve(widget));
        painter->drawRoundedRect(rect, radius, radius);
        painter->restore();
        return;
    }
    // No text is drawn over the bar.
    case CE_ProgressBarLabel:
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void OmbrelStyle::drawComplexControl(ComplexControl control,
                                     const QStyleOptionComplex *option,
                                     QPainter *painter,
                                     const QWidget *widget) const
{
    switch (control) {
    case CC_ToolButton: {
        // The base style draws the whole button first, so the ring ends up on top.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (keyboardFocus(option))
            ViewKit::paintFocusRing(*painter, QRectF(option->rect), kRadius, widget);
        return;
    }
    case CC_ScrollBar: {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!bar)
            break;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(option->rect, option->palette.color(QPalette::Window));
        // The inset narrows the drawn handle only, not the area subControlRect() reports: of a 10
        // pixel wide bar it leaves 6, rounded with a radius of 3.
        QRectF handle(subControlRect(control, option, SC_ScrollBarSlider, widget));
        const bool horizontal = bar->orientation == Qt::Horizontal;
        handle = horizontal ? handle.adjusted(0, 2, 0, -2) : handle.adjusted(2, 0, -2, 0);
        const qreal radius = (horizontal ? handle.height() : handle.width()) / 2;
        const bool active = option->state & State_MouseOver || option->state & State_Sunken;
        painter->setPen(Qt::NoPen);
        painter->setBrush(active ? OmbrelTheme::muted().resolve(widget)
                                 : OmbrelTheme::line().resolve(widget));
        // With nothing to scroll, the background is drawn without a handle.
        if (bar->maximum > bar->minimum)
            painter->drawRoundedRect(handle, radius, radius);
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Changes only the width of a flat push button, where contents 40 wide give 56; its height and the
// other types keep the base style's size.
QSize OmbrelStyle::sizeFromContents(ContentsType type,
                                    const QStyleOption *option,
                                    const QSize &contents,
                                    const QWidget *widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // A borderless button is as wide as its text and a little room for the hover and the ring,
    // not the stock button's minimum width.
    if (type == CT_PushButton)
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            button && button->features & QStyleOptionButton::Flat)
            size.setWidth(contents.width() + 16);
    return size;
}

int OmbrelStyle::pixelMetric(PixelMetric metric,
                             const QStyleOption *option,
                             const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return 10;
    case PM_ScrollBarSliderMin:
        return 32;
    // A pressed button's label stays in place; the fill alone shows the press.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace ombrel
