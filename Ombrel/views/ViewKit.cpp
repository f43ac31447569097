#include "views/ViewKit.h"

#include "views/AdaptivePalette.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPalette>

namespace ombrel::ViewKit {

namespace {

QFont sized(qreal size, QFont::Weight weight = QFont::Normal)
{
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

void whenColorsChange(QWidget *widget, std::function<void()> apply)
{
    AdaptivePalette::of(widget).onRefresh(std::move(apply));
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    setColor(line, QPalette::Window, OmbrelTheme::line());
    return line;
}

void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, const QWidget *widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(OmbrelTheme::focus().resolve(widget), 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

bool setShown(QWidget *widget, bool shown)
{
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
