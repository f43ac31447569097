/*
 * Builds the fonts, labels and rules that views share, and writes text, tooltips, colours and
 * visibility to widgets only after comparing them with what the widget already has. Nothing is
 * remembered between calls: the widget itself holds the old value.
 */
#include "views/ViewKit.h"

#include <QAbstractButton>
#include <QPalette>

#include "views/Hairline.h"

namespace ombrel::ViewKit {

namespace {

QFont sized(qreal size, QFont::Weight weight = QFont::Normal)
{
    // Pixel sizes are whole numbers, so 12.5 becomes 13.
    QFont font;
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

QLabel *plainLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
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

void setForeground(QWidget *widget, const AdaptiveColor &color)
{
    const QColor resolved = color.resolve(widget);
    QPalette palette = widget->palette();
    // Labels draw with WindowText and buttons with ButtonText, so both must match before the write
    // is skipped.
    if (palette.color(QPalette::WindowText) == resolved &&
        palette.color(QPalette::ButtonText) == resolved)
        return;
    palette.setColor(QPalette::WindowText, resolved);
    palette.setColor(QPalette::ButtonText, resolved);
    palette.setColor(QPalette::Text, resolved);
    widget->setPalette(palette);
}

QFrame *divider(QWidget *parent)
{
    auto *line = new Hairline(Qt::Horizontal, parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, OmbrelTheme::line().resolve(line));
    line->setPalette(palette);
    return line;
}

bool setShown(QWidget *widget, bool shown)
{
    // A child of a window not yet shown is neither visible nor hidden. Testing isVisible() instead
    // would skip the call that hides it, and it would appear together with the window.
    if (widget->isHidden() != shown)
        return false;
    widget->setVisible(shown);
    return true;
}

// The paragraph tag makes a non-empty tip rich text for certain, so the escaped characters are
// turned back when drawn, and its style keeps spaces and line breaks. Empty text gives an empty
// tip, which shows nothing.
QString plainToolTip(const QString &text)
{
    // A tooltip that looks like markup is drawn as rich text: escape it.
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                                QStringLiteral("</p>");
}

} // namespace ombrel::ViewKit
