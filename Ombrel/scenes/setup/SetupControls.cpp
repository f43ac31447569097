/*
 * Paints the setup's rows, buttons, segmented picker and small symbols by hand. Colours are
 * resolved against the widget at each paint, so a repaint is enough to pick up another appearance.
 * The two row types measure their wrapped text with the same fonts and widths in heightForWidth()
 * and when drawing, so the two places must change together. Most of the widgets leave clicks, keys
 * and checked state to QAbstractButton, while the segmented picker keeps its own selection and
 * reports the user's changes through a signal.
 */
#include "scenes/setup/SetupControls.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ombrel {

namespace {

// Shared by the measuring and the painting of the rows, so one change here moves both.
constexpr qreal kRowPadding = 9;
constexpr qreal kAidSymbolWidth = 26;
constexpr qreal kAidSpacing = 13;
constexpr qreal kCheckSize = 20;
constexpr qreal kChoiceSpacing = 9;

QColor resolved(const AdaptiveColor &color, const QObject *drawnIn, qreal opacity = 1)
{
    QColor c = color.resolve(drawnIn);
    // The opacity replaces the alpha of the theme colour and does not multiply it: with the
    // default of 1, a translucent colour comes out opaque.
    c.setAlphaF(float(opacity));
    return c;
}

void paintBottomRule(QPainter &painter, const QWidget *widget)
{
    // A hairline: one device pixel where the screen has more than one per point.
    const qreal ratio = widget->devicePixelRatioF();
    // The thickness is in points: 1 at a ratio of 1 and 0.5 at a ratio of 2. Above that the floor
    // holds it at 0.5, so at a ratio of 3 it does not thin to 0.33.
    const qreal thickness = std::max(0.5, 1.0 / ratio);
    painter.fillRect(QRectF(0, widget->height() - thickness, widget->width(), thickness),
                     resolved(OmbrelTheme::line(), widget));
}

QFont titleFont()
{
    return ViewKit::bodyFont(QFont::Medium);
}

QFont subtitleFont()
{
    QFont font = ViewKit::bodyFont();
    font.setPixelSize(12);
    return font;
}

// Height of the text once wrapped to the width. The rectangle is far taller than a row, so only
// the width shapes the result, and a width of zero or less is raised to 1. Callers must draw with
// the same font, width and word wrap, or the last line may be cut.
qreal wrappedHeight(const QFont &font, const QString &text, qreal width)
{
    const QFontMetricsF metrics(font);
    return metrics
        .boundingRect(QRectF(0, 0, std::max<qreal>(1, width), 10000), Qt::TextWordWrap, text)
        .height();
}

} // namespace

SetupSymbol aidSymbol(FocusAid aid)
{
    switch (aid) {
    case FocusAid::task:
        return SetupSymbol::pencil;
    case FocusAid::apps:
        return SetupSymbol::hand;
    case FocusAid::calm:
        return SetupSymbol::wind;
    case FocusAid::timer:
        return SetupSymbol::timer;
    case FocusAid::usage:
        return SetupSymbol::shoeprints;
    }
    // Reached only by a value outside the enumerators above. The switch has no default, so a
    // compiler can warn when a new aid lacks its symbol.
    return SetupSymbol::circle;
}

void paintSetupSymbol(QPainter &painter,
                      SetupSymbol symbol,
                      const QRectF &box,
                      const QColor &color,
                      const QColor &knockout)
{
    // Symbols are drawn in the largest square centred in the box, so they keep their shape in any
    // box. A 26 by 22 box gives a side of 22 that starts 2 from the left. at() then maps fractions
    // of that side: 0.5 is 11 from its edge.
    const qreal side = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const auto at = [&](qreal x, qreal y) {
        return QPointF(b.left() + x * side, b.top() + y * side);
    };
    // Pen, brush and render hint all change below; the save and the restore at the end keep that
    // from reaching the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the symbol, 1.5 for a side of 18, but never gets thinner than 1.2,
    // which is the value for any side below 14.4.
    QPen pen(color, std::max<qreal>(1.2, side / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
    case SetupSymbol::pencil: {
        QPainterPath body;
        body.moveTo(at(0.18, 0.72));
        body.lineTo(at(0.66, 0.24));
        body.lineTo(at(0.78, 0.36));
        body.lineTo(at(0.30, 0.84));
        body.lineTo(at(0.14, 0.88));
        body.closeSubpath();
        painter.drawPath(body);
        painter.drawLine(at(0.58, 0.32), at(0.70, 0.44));
        painter.drawLine(at(0.48, 0.92), at(0.90, 0.92));
        break;
    }
    case SetupSymbol::hand: {
        QPainterPath palm;
        palm.addRoundedRect(QRectF(at(0.26, 0.46), at(0.78, 0.92)), side * 0.14, side * 0.14);
        painter.drawPath(palm);
        for (int i = 0; i < 4; ++i) {
            const qreal x = 0.32 + 0.13 * i;
            // The two outer fingers start lower than the inner ones. All four end at 0.50,
            // slightly inside the palm, whose top is at 0.46, so that no gap shows between them.
            const qreal top = i == 0 || i == 3 ? 0.24 : 0.12;
            painter.drawLine(at(x, top), at(x, 0.50));
        }
        painter.drawLine(at(0.26, 0.62), at(0.12, 0.48));
        break;
    }
    case SetupSymbol::wind: {
        QPainterPath wind;
        wind.moveTo(at(0.08, 0.36));
        wind.lineTo(at(0.62, 0.36));
        wind.cubicTo(at(0.86, 0.36), at(0.86, 0.08), at(0.64, 0.12));
        // moveTo() starts a new stroke within the same path, so the three lines of wind are not
        // joined.
        wind.moveTo(at(0.08, 0.56));
        wind.lineTo(at(0.78, 0.56));
        wind.cubicTo(at(1.0, 0.56), at(1.0, 0.86), at(0.76, 0.84));
        wind.moveTo(at(0.08, 0.76));
        wind.lineTo(at(0.44, 0.76));
        painter.drawPath(wind);
        break;
    }
    case SetupSymbol::timer:
        painter.drawEllipse(QRectF(at(0.16, 0.22), at(0.84, 0.90)));
        painter.drawLine(at(0.50, 0.56), at(0.64, 0.42));
        painter.drawLine(at(0.40, 0.08), at(0.60, 0.08));
        painter.drawLine(at(0.50, 0.08), at(0.50, 0.22));
        break;
    case SetupSymbol::shoeprints:
        // Filled shapes without a pen, as the outline would swell the ellipses and close the small
        // gap between sole and heel.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(at(0.14, 0.34), at(0.40, 0.78)));
        painter.drawEllipse(QRectF(at(0.18, 0.82), at(0.38, 0.96)));
        painter.drawEllipse(QRectF(at(0.58, 0.06), at(0.84, 0.50)));
        painter.drawEllipse(QRectF(at(0.60, 0.54), at(0.80, 0.68)));
        break;
    case SetupSymbol::check: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(at(0.04, 0.04), at(0.96, 0.96)));
        QPen mark(
            knockout, std::max<qreal>(1.4, side / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(mark);
        QPainterPath tick;
        tick.moveTo(at(0.30, 0.52));
        tick.lineTo(at(0.44, 0.66));
        tick.lineTo(at(0.70, 0.36));
        // drawPath() fills open paths as if they were closed, so without clearing the brush the
        // tick would also get a filled triangle.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        break;
    }
    case SetupSymbol::circle:
        painter.drawEllipse(QRectF(at(0.08, 0.08), at(0.92, 0.92)));
        break;
    case SetupSymbol::chevronLeft: {
        QPainterPath chevron;
        chevron.moveTo(at(0.62, 0.18));
        chevron.lineTo(at(0.30, 0.50));
        chevron.lineTo(at(0.62, 0.82));
        painter.drawPath(chevron);
        break;
    }
    }
    painter.restore();
}

// ---- SetupAidRow

SetupAidRow::SetupAidRow(
    FocusAid aid, const QString &title, const QString &subtitle, bool lastRow, QWidget *parent)
    : QAbstractButton(parent)
    , m_aid(aid)
    , m_subtitle(subtitle)
    , m_lastRow(lastRow)
{
    setText(title);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask heightForWidth() only when the size policy says so; without this flag a wrapped
    // title or subtitle would not make the row taller.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF SetupAidRow::textRect(qreal width) const
{
    const qreal left = kAidSymbolWidth + kAidSpacing;
    // The text sits between the symbol and the check mark: in a width of 360 it starts at 39 and
    // is 360 - 39 - 13 - 20 = 288 wide. The height is left at 0, since callers use only the left
    // edge and the width.
    return QRectF(
        left, kRowPadding, std::max<qreal>(1, width - left - kAidSpacing - kCheckSize), 0);
}

int SetupAidRow::heightForWidth(int width) const
{
    const QRectF area = textRect(width);
    const qreal height = wrappedHeight(titleFont(), text(), area.width()) + 2 +
                         wrappedHeight(subtitleFont(), m_subtitle, area.width());
    // Title, a gap of 2, subtitle, and the padding above and below: a title 17 high over a
    // subtitle 15 high gives 17 + 2 + 15 + 18 = 52. Shorter rows are raised to 48. The result is
    // rounded up so that no line loses a fraction.
    return std::max(48, int(std::ceil(height + 2 * kRowPadding)));
}

QSize SetupAidRow::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize SetupAidRow::minimumSizeHint() const
{
    return {200, 48};
}

void SetupAidRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = isEnabled() ? 1.0 : 0.45;
    const QColor accent = resolved(OmbrelTheme::accent(), this, opacity);
    const QColor muted = resolved(OmbrelTheme::muted(), this, opacity);
    const QColor ink = resolved(OmbrelTheme::ink(), this, opacity);
    if (isDown())
        painter.fillRect(rect(), resolved(OmbrelTheme::line(), this, 0.35));

    paintSetupSymbol(
        painter, aidSymbol(m_aid), QRectF(0, height() / 2.0 - 11, kAidSymbolWidth, 22), accent);

    const QRectF area = textRect(width());
    const qreal titleHeight = wrappedHeight(titleFont(), text(), area.width());
    const qreal subtitleHeight = wrappedHeight(subtitleFont(), m_subtitle, area.width());
    // Title and subtitle are centred as one block, so any height beyond their own is split evenly.
    // In a row 60 high, texts of 17 and 15 start at (60 - 34) / 2 = 13.
    const qreal top = (height() - titleHeight - 2 - subtitleHeight) / 2;
    painter.setFont(titleFont());
    painter.setPen(ink);
    painter.drawText(QRectF(area.left(), top, area.width(), titleHeight),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     text());
    painter.setFont(subtitleFont());
    painter.setPen(muted);
    painter.drawText(QRectF(area.left(), top + titleHeight + 2, area.width(), subtitleHeight),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     m_subtitle);

    const QRectF check(
        width() - kCheckSize, height() / 2.0 - kCheckSize / 2, kCheckSize, kCheckSize);
    // The tick inside the disc is drawn at full opacity even in a disabled row; only the disc
    // fades.
    if (isChecked())
        paintSetupSymbol(
            painter, SetupSymbol::check, check, accent, resolved(OmbrelTheme::onAccent(), this));
    else
        paintSetupSymbol(painter, SetupSymbol::circle, check, muted);

    if (!m_lastRow)
        paintBottomRule(painter, this);
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()), 6, this);
}

// ---- SetupChoiceRow

SetupChoiceRow::SetupChoiceRow(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    // Checkable but not exclusive: a click on a checked row unchecks it, so whoever pairs such
    // rows has to set both again after a click.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SetupChoiceRow::heightForWidth(int width) const
{
    // The same width as in paintEvent(), 331 for a row of 360. The 16 added below leaves 8 above
    // and below the text, and a single short line still gets 44.
    const qreal textWidth = width - kCheckSize - kChoiceSpacing;
    return std::max(44, int(std::ceil(wrappedHeight(ViewKit::bodyFont(), text(), textWidth) + 16)));
}

QSize SetupChoiceRow::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize SetupChoiceRow::minimumSizeHint() const
{
    return {200, 44};
}

void SetupChoiceRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = isEnabled() ? 1.0 : 0.45;
    const QColor accent = resolved(OmbrelTheme::accent(), this, opacity);
    if (isDown())
        painter.fillRect(rect(), resolved(OmbrelTheme::line(), this, 0.35));
    const QRectF symbol(0, height() / 2.0 - kCheckSize / 2, kCheckSize, kCheckSize);
    if (isChecked())
        paintSetupSymbol(
            painter, SetupSymbol::check, symbol, accent, resolved(OmbrelTheme::onAccent(), this));
    else
        paintSetupSymbol(painter, SetupSymbol::circle, symbol, accent);
    painter.setFont(ViewKit::bodyFont());
    painter.setPen(resolved(OmbrelTheme::ink(), this, opacity));
    painter.drawText(
        QRectF(kCheckSize + kChoiceSpacing, 0, width() - kCheckSize - kChoiceSpacing, height()),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
        text());
    // Drawn under each row, the last one included; this type has no flag for the last row as
    // SetupAidRow does.
    paintBottomRule(painter, this);
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()), 6, this);
}

// ---- SetupSegments

SetupSegments::SetupSegments(const QString &accessibleName,
                             std::vector<Option> options,
                             int selected,
                             QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(selected)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int SetupSegments::indexOf(int value) const
{
    for (std::size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i].value == value)
            return int(i);
    // No option has this value; paintEvent() then highlights none.
    return -1;
}

// For changes made by code: it repaints but does not emit picked, so a slot that writes the value
// back cannot start a loop. The value is not checked against the options.
void SetupSegments::setSelected(int value)
{
    if (m_selected == value)
        return;
    m_selected = value;
    update();
}

QRectF SetupSegments::segmentRect(int index) const
{
    // The widget's width is split evenly, so with 340 and four options each segment is 85 wide and
    // the third starts at 170. The lower bound of 1 avoids dividing by zero when there are no
    // options.
    const qreal width = qreal(this->width()) / std::max<std::size_t>(1, m_options.size());
    return QRectF(index * width, 0, width, height());
}

int SetupSegments::segmentAt(QPoint point) const
{
    for (int i = 0; i < int(m_options.size()); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

QSize SetupSegments::sizeHint() const
{
    const QFontMetricsF metrics(ViewKit::bodyFont(QFont::Medium));
    qreal widest = 0;
    for (const Option &option : m_options)
        widest = std::max(widest, metrics.horizontalAdvance(option.text));
    // Segments share one width, so the widest text, with 10 of room on each side, sets it for all:
    // a widest text of 40 and three options give 180. The font must be the one paintEvent() uses.
    return {int(std::ceil((widest + 20) * qreal(m_options.size()))), 30};
}

// Mouse and arrow keys both end here. The range check absorbs the -1 of a press outside the
// segments and a step past either end, so the arrows stop there and do not wrap. Choosing the
// current value again emits nothing.
void SetupSegments::choose(int index)
{
    if (index < 0 || index >= int(m_options.size()))
        return;
    const int value = m_options[std::size_t(index)].value;
    if (value == m_selected)
        return;
    // Stored before the signal, so that a slot asking for the selection gets the new one.
    m_selected = value;
    update();
    Q_EMIT picked(value);
}

void SetupSegments::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to the base class, which ignores the press and so lets the parent have it.
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QWidget::mousePressEvent(event);
    choose(segmentAt(event->position().toPoint()));
}

void SetupSegments::keyPressEvent(QKeyEvent *event)
{
    const int current = std::max(0, indexOf(m_selected));
    switch (event->key()) {
    case Qt::Key_Left:
        choose(current - 1);
        break;
    case Qt::Key_Right:
        choose(current + 1);
        break;
    default:
        // Keys the picker has no use for are passed on, so the setup around it can still handle
        // them.
        QWidget::keyPressEvent(event);
    }
}

void SetupSegments::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void SetupSegments::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void SetupSegments::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = isEnabled() ? 1.0 : 0.45;
    // A pen 1 wide is centred on its path; the inset of half a unit keeps the whole stroke inside
    // the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(resolved(OmbrelTheme::line(), this, opacity), 1));
    painter.setBrush(resolved(OmbrelTheme::surface(), this));
    painter.drawRoundedRect(frame, 7, 7);
    const int chosen = indexOf(m_selected);
    painter.setFont(ViewKit::bodyFont(QFont::Medium));
    for (int i = 0; i < int(m_options.size()); ++i) {
        const QRectF segment = segmentRect(i);
        if (i == chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolved(OmbrelTheme::accent(), this, opacity));
            painter.drawRoundedRect(segment.adjusted(2, 2, -2, -2), 5, 5);
            painter.setPen(resolved(OmbrelTheme::onAccent(), this, opacity));
        } else {
            // A divider belongs to the left edge of a segment. It is left out before the first,
            // and on both sides of the chosen one, whose fill already separates it. With four
            // options and the second chosen, only the line before the fourth is drawn.
            if (i > 0 && i - 1 != chosen) {
                painter.setPen(QPen(resolved(OmbrelTheme::line(), this, opacity), 1));
                painter.drawLine(QPointF(segment.left(), 7), QPointF(segment.left(), height() - 7));
            }
            // Set after the divider, which uses the same painter's pen; otherwise the text would
            // take the colour of the line.
            painter.setPen(resolved(OmbrelTheme::ink(), this, opacity));
        }
        painter.drawText(segment, Qt::AlignCenter, m_options[std::size_t(i)].text);
    }
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()).adjusted(-0.5, -0.5, 0.5, 0.5), 8, this);
}

// ---- SetupCapsuleButton

SetupCapsuleButton::SetupCapsuleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(ViewKit::bodyFont(QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SetupCapsuleButton::setLeadingSymbol(bool wind)
{
    if (m_wind == wind)
        return;
    m_wind = wind;
    // The symbol adds 27 to the size hint, so the layout has to ask for it again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

QSize SetupCapsuleButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // 30 of room on each side of the text, and 27 for the symbol: 18 for the drawing and 9 for the
    // gap. A text 80 wide asks for 140, or 167 with the symbol. paintEvent() relies on the same
    // 27.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 60 + (m_wind ? 27 : 0))), 48};
}

QSize SetupCapsuleButton::minimumSizeHint() const
{
    // The hint is also the minimum, so a layout does not squeeze the button below its label.
    return sizeHint();
}

void SetupCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = !isEnabled() ? 0.45 : (isDown() ? 0.8 : 1.0);
    // The capsule stays 2 inside the widget, which leaves the edge free for the focus ring painted
    // around it.
    const QRectF capsule = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolved(OmbrelTheme::accent(), this, opacity));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const QColor label = resolved(OmbrelTheme::onAccent(), this, isEnabled() ? 1.0 : 0.8);
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal contentWidth = textWidth + (m_wind ? 27 : 0);
    // Symbol and text are centred as one group. In a width of 340 with a text of 80, the group is
    // 107 wide, so the symbol starts at 116.5 and the text at 143.5.
    qreal x = (width() - contentWidth) / 2;
    if (m_wind) {
        paintSetupSymbol(painter, SetupSymbol::wind, QRectF(x, height() / 2.0 - 9, 18, 18), label);
        x += 27;
    }
    painter.setFont(font());
    painter.setPen(label);
    // The extra unit of width keeps rounding in the measured text from clipping its last letter.
    painter.drawText(
        QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()), (height() - 2) / 2.0, this);
}

// ---- SetupTextButton

SetupTextButton::SetupTextButton(const QString &text, bool muted, QWidget *parent)
    : QAbstractButton(parent)
    , m_muted(muted)
{
    setText(text);
    setFont(ViewKit::bodyFont());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize SetupTextButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Only the text is drawn, so the 10 on each side and the height of 44 serve as clickable room
    // around it. The focus ring is drawn 6 in from the top and bottom, closer to the text.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 20)), 44};
}

void SetupTextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = !isEnabled() ? 0.45 : (isDown() ? 0.7 : 1.0);
    painter.setFont(font());
    painter.setPen(resolved(m_muted ? OmbrelTheme::muted() : OmbrelTheme::ink(), this, opacity));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()).adjusted(0, 6, 0, -6), 6, this);
}

// ---- SetupBackButton

SetupBackButton::SetupBackButton(const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SetupBackButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A disabled back button paints nothing, not even a focus ring, yet it keeps its place in the
    // layout, so its neighbours do not shift when it comes and goes.
    const qreal opacity = !isEnabled() ? 0.0 : (isDown() ? 0.6 : 1.0);
    if (opacity <= 0)
        return;
    paintSetupSymbol(painter,
                     SetupSymbol::chevronLeft,
                     QRectF(0, height() / 2.0 - 9, 18, 18),
                     resolved(OmbrelTheme::ink(), this, opacity));
    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()).adjusted(-4, 6, 0, -6), 6, this);
}

} // namespace ombrel
