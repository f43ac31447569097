/*
 * Paints single controls through OmbrelStyle into images without showing a window, then compares
 * whole images or single pixels. The tests fill in the style options by hand, so the state being
 * drawn is exact and does not depend on the mouse or the real focus. Expected colours come from
 * OmbrelTheme in the light scheme.
 */
#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "views/OmbrelStyle.h"

#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ombrel {
namespace {

// A control drawn by the style in the given state, on the page's colours.
template<typename Option>
QImage drawn(const OmbrelStyle &style,
             QStyle::ControlElement element,
             Option option,
             const QWidget *widget)
{
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // With the page colour beneath, images of a borderless button differ only by what the style
    // paints for each state.
    image.fill(option.palette.color(QPalette::Window));
    QPainter painter(&image);
    // The template keeps the option's own type; Qt styles check that type before they read its
    // fields.
    style.drawControl(element, &option, &painter, widget);
    painter.end();
    return image;
}

TEST(OmbrelStyle, BorderlessButtonsShowHoverAndKeyboardFocusEachInItsOwnWay)
{
    OmbrelStyle style;
    QWidget page;
    ViewKit::setPagePalette(&page);
    // The button has a parent but lives on the stack, so it must be declared after the page: it is
    // then destroyed first and leaves the page's children.
    QPushButton button(QStringLiteral("Reports"), &page);
    button.setFlat(true);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, 90, 28);
    option.text = button.text();
    option.features = QStyleOptionButton::Flat;
    // Replaces the state initFrom read from the widget, so the plain image carries no hover or
    // focus.
    option.state = QStyle::State_Enabled;
    const QImage plain = drawn(style, QStyle::CE_PushButton, option, &button);
    QStyleOptionButton hover = option;
    hover.state |= QStyle::State_MouseOver;
    QStyleOptionButton focused = option;
    focused.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    QStyleOptionButton mouseFocus = option;
    mouseFocus.state |= QStyle::State_HasFocus;
    const QImage hovered = drawn(style, QStyle::CE_PushButton, hover, &button);
    const QImage ring = drawn(style, QStyle::CE_PushButton, focused, &button);
    EXPECT_NE(plain, hovered);
    EXPECT_NE(plain, ring);
    EXPECT_NE(hovered, ring);
    // A click gives the focus too, but only the keyboard's shows a ring.
    EXPECT_EQ(plain, drawn(style, QStyle::CE_PushButton, mouseFocus, &button));
    // The ring is the focus colour, at the button's edge.
    EXPECT_EQ(ring.pixelColor(45, 1), OmbrelTheme::focus().resolve(ColorScheme::light));
}

TEST(OmbrelStyle, TheProgressBarIsDrawnInTheAccentOnTheLine)
{
    OmbrelStyle style;
    QWidget page;
    ViewKit::setPagePalette(&page);
    QProgressBar bar(&page);
    QStyleOptionProgressBar option;
    option.initFrom(&bar);
    option.rect = QRect(0, 0, 200, 6);
    option.minimum = 0;
    option.maximum = 1000;
    option.progress = 500;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_ProgressBarGroove, &option, &painter, &bar);
    // Drawn after the groove because it lies over it. 500 of 1000 fills 100 of the 200 pixels, so
    // x = 50 is in the filled part and x = 150 shows the groove.
    style.drawControl(QStyle::CE_ProgressBarContents, &option, &painter, &bar);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 3), OmbrelTheme::accent().resolve(ColorScheme::light));
    EXPECT_EQ(image.pixelColor(150, 3), OmbrelTheme::line().resolve(ColorScheme::light));
}

} // namespace
} // namespace ombrel
