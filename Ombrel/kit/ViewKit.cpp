/*
 * Small helpers that give the views their fonts, labels, colours and focus behaviour. The colour
 * functions hand their work to the widget's AdaptivePalette, which resolves the colours again when
 * the scheme changes. The setters that return a bool compare first and report whether they touched
 * the widget, so callers that refresh often cause no needless layout or repaint.
 */
#include "kit/ViewKit.h"

#include "kit/AdaptivePalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QTextLayout>

#include "kit/Hairline.h"

namespace ombrel::ViewKit {

namespace {

QFont sized(qreal size, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    // Pixel sizes are whole numbers, so a fractional size is rounded: 12.5 becomes 13.
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont captionFont()
{
    return sized(11);
}

QFont subheadlineFont()
{
    return sized(12);
}

QFont bodyFont(QFont::Weight weight)
{
    return sized(13, weight);
}

QFont figureFont(qreal size)
{
    QFont font = sized(size, QFont::Light);
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    return font;
}

QFont tabularFigures(QFont font)
{
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    return font;
}

QLabel *plainLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Fixed to plain text because a QLabel otherwise guesses the format and would render a name
    // that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

bool setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return false;
    label->setText(text);
    return true;
}

bool setTextIfChanged(QAbstractButton *button, const QString &text)
{
    if (button->text() == text)
        return false;
    button->setText(text);
    return true;
}

bool setToolTipIfChanged(QWidget *widget, const QString &tip)
{
    if (widget->toolTip() == tip)
        return false;
    widget->setToolTip(tip);
    return true;
}

// The returned row has no parent yet; the caller must add it to a layout or set it on a widget.
QLayout *centred(QWidget *widget, int maximumWidth)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    widget->setMaximumWidth(maximumWidth);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The new policy replaces the widget's own, so its height-for-width flag is carried over;
    // without it wrapped text would lose the height it needs.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
    // Only the widget stretches, up to its maximum; the spacers take what is left, evenly.
    row->addStretch(0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    return row;
}

// Breaks the text into at most `lines` lines joined by newlines. A width or line count of zero or
// less returns the text unchanged.
QString elidedLines(const QString &text, const QFont &font, int width, int lines)
{
    if (width <= 0 || lines <= 0 || text.isEmpty())
        return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        // With two lines and 30 characters, a second line starting at 12 and holding 10 ends at
        // 22, short of 30, so everything from 12 on is elided into it. Had it held 18, it would be
        // shown whole.
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            // The rest goes on the last line, cut where it no longer fits.
            const QString rest = text.mid(line.textStart()).simplified();
            shown << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        } else {
            shown << part.trimmed();
        }
    }
    layout.endLayout();
    return shown.join(u'\n');
}

// Binds three roles because labels, buttons and text fields each take their text colour from a
// different one.
void setForeground(QWidget *widget, const AdaptiveColor &color)
{
    AdaptivePalette &palette = AdaptivePalette::of(widget);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.bind(role, color, AdaptivePalette::Disabled::dimmed);
}

void setColor(QWidget *widget, QPalette::ColorRole role, const AdaptiveColor &color)
{
    AdaptivePalette::of(widget).bind(role, color, AdaptivePalette::Disabled::same);
}

void setPagePalette(QWidget *root, const AdaptiveColor &background)
{
    AdaptivePalette::of(root).bindPage(background);
}

// The function also runs at once, and is kept for as long as the widget lives, so whatever it
// captures must last that long.
void whenColorsChange(QWidget *widget, std::function<void()> apply)
{
    AdaptivePalette::of(widget).onRefresh(std::move(apply));
}

QFrame *divider(QWidget *parent)
{
    auto *line = new Hairline(Qt::Horizontal, parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    // Hairline paints with the Window role, so this binding is what colours the line.
    setColor(line, QPalette::Window, OmbrelTheme::line());
    return line;
}

void makeScrollingPage(QScrollArea *area)
{
    area->setFocusPolicy(Qt::NoFocus);
    // Tabbing to a control outside the viewport scrolls it into view, with margins of 24 pixels
    // across and 48 down. `now` is null when the application loses focus. With the area as
    // context, the connection ends when the area is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now, 24, 48);
    });
}

bool showsFocus(const QWidget *widget)
{
    // Qt sets this window attribute when focus moves by keyboard, so a control focused by a click
    // alone shows no ring.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, const QWidget *widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(OmbrelTheme::focus().resolve(widget), 2));
    // The 2 pixel pen straddles its path; moving the path in by 1 keeps the whole stroke inside
    // `rect`.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

bool setShown(QWidget *widget, bool shown)
{
    // Reads the widget's own hidden state. isVisible would also be false for a shown child whose
    // window is not open yet, and would report a change each time.
    if (widget->isHidden() != shown)
        return false;
    widget->setVisible(shown);
    return true;
}

QString plainToolTip(const QString &text)
{
    // A tooltip that looks like markup is drawn as rich text: escape it.
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                                QStringLiteral("</p>");
}

} // namespace ombrel::ViewKit
