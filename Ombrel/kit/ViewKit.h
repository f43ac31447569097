#pragma once

#include "OmbrelTheme.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QString>

#include <functional>

class QAbstractButton;
class QScrollArea;
class QPainter;

namespace ombrel::ViewKit {

// The text styles of the views, in logical pixels.
[[nodiscard]] QFont captionFont();
[[nodiscard]] QFont subheadlineFont();
[[nodiscard]] QFont bodyFont(QFont::Weight weight = QFont::Normal);
// The system face at `size` pixels, light weight, for large figures.
[[nodiscard]] QFont figureFont(qreal size);

// `font` with figures of one width, so that columns of durations line up: the sans face of the
// large figures, whose default digits are tabular (the toolkit cannot ask a face for them), at
// the same size and weight. Never a typewriter face.
[[nodiscard]] QFont tabularFigures(QFont font);

// A label for outside or composed text: never read as rich text.
[[nodiscard]] QLabel *plainLabel(const QFont &font, QWidget *parent = nullptr);
// Assigns only a different text, so that an unchanged tick neither relayouts nor repaints.
// Answers whether the text changed.
bool setTextIfChanged(QLabel *label, const QString &text);
bool setTextIfChanged(QAbstractButton *button, const QString &text);
bool setToolTipIfChanged(QWidget *widget, const QString &tip);
// `text` wrapped at word boundaries to `width` pixels in `font`, at most `lines` lines, the last
// one cut with an ellipsis when the text goes on; the lines joined by line breaks.
[[nodiscard]] QString elidedLines(const QString &text, const QFont &font, int width, int lines);

// A row that centres `widget` at up to `maximumWidth` pixels, narrower only when the row is:
// a wrapped label in it gets the whole width and the height its lines need.
[[nodiscard]] QLayout *centred(QWidget *widget, int maximumWidth);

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
// A scrolling page: not a Tab stop of its own (its controls are), and whichever of its controls
// gets the focus, by Tab or otherwise, is scrolled fully into view with its neighbourhood.
void makeScrollingPage(QScrollArea *area);
// Whether `widget` holds the focus and got it from the keyboard, the only time a ring shows.
[[nodiscard]] bool showsFocus(const QWidget *widget);
// The one keyboard-focus ring of the views: a 2 px rounded outline in the focus colour just
// inside `rect`.
void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, const QWidget *widget);
// Shows or hides only on a change; answers whether it changed.
bool setShown(QWidget *widget, bool shown);
// A tooltip of outside text, shown verbatim.
[[nodiscard]] QString plainToolTip(const QString &text);

} // namespace ombrel::ViewKit
