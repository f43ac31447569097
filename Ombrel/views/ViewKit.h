#pragma once

#include "OmbrelTheme.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QString>

#include <functional>

class QAbstractButton;
class QPainter;

namespace ombrel::ViewKit {

// The text styles of the views, in logical pixels.
[[nodiscard]] QFont captionFont();
[[nodiscard]] QFont subheadlineFont();
[[nodiscard]] QFont bodyFont(QFont::Weight weight = QFont::Normal);
// The system face at `size` pixels, light weight, for large figures.
[[nodiscard]] QFont figureFont(qreal size);

// A label for outside or composed text: never read as rich text.
[[nodiscard]] QLabel *plainLabel(const QFont &font, QWidget *parent = nullptr);
// Assigns only a different text, so that an unchanged tick neither relayouts nor repaints.
// Answers whether the text changed.
bool setTextIfChanged(QLabel *label, const QString &text);
bool setTextIfChanged(QAbstractButton *button, const QString &text);
bool setToolTipIfChanged(QWidget *widget, const QString &tip);
// Colours follow the scheme: every colour given through the functions below is resolved again
// whenever the appearance or the desktop's scheme changes, and when the widget is shown or moved
// into another window, so a view sets each colour once, when it is built (or when its meaning
// changes), and never listens for the scheme itself.
//
// The widget's text in `color`; disabled, the text fades towards the paper.
void setForeground(QWidget *widget, const AdaptiveColor &color);
// One role of the widget's palette in `color`, in every colour group.
void setColor(QWidget *widget, QPalette::ColorRole role, const AdaptiveColor &color);
// The palette of a window or a page drawn on `background`: text in ink (faded when disabled),
// button faces in the surface colour, frames in the line colour, selection and focus in the
// focus colour. Children inherit it.
void setPagePalette(QWidget *root, const AdaptiveColor &background = OmbrelTheme::paper());
// Runs `apply` now and whenever the colours above are resolved again, for what a palette does
// not carry (an icon drawn in a colour). `apply` lives as long as `widget`.
void whenColorsChange(QWidget *widget, std::function<void()> apply);
// A thin horizontal rule in the line colour.
[[nodiscard]] QFrame *divider(QWidget *parent = nullptr);
// The one keyboard-focus ring of the views: a 2 px rounded outline in the focus colour just
// inside `rect`.
void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, const QWidget *widget);
// Shows or hides only on a change; answers whether it changed.
bool setShown(QWidget *widget, bool shown);
// A tooltip of outside text, shown verbatim.
[[nodiscard]] QString plainToolTip(const QString &text);

} // namespace ombrel::ViewKit
