#pragma once

#include "OmbrelTheme.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>

class QAbstractButton;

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
// Colours the widget's text with `color` as resolved for the widget now.
void setForeground(QWidget *widget, const AdaptiveColor &color);
// A thin horizontal rule in the line colour.
[[nodiscard]] QFrame *divider(QWidget *parent = nullptr);
// Shows or hides only on a change; answers whether it changed.
bool setShown(QWidget *widget, bool shown);
// A tooltip of outside text, shown verbatim.
[[nodiscard]] QString plainToolTip(const QString &text);

} // namespace ombrel::ViewKit
