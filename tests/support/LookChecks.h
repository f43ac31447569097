#pragma once

// Checks of what a user sees in a built view: text that stands out from what is behind it,
// controls whose states (enabled or disabled, focused or not) look different, and labels whose
// text fits. Each takes the root of a shown window or page and answers the faults it found, one
// line each, naming the widget.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ombrel::test {

using LookFaults = std::vector<std::string>;

// The relative luminance of an sRGB colour.
inline double relativeLuminance(const QColor &color)
{
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// The contrast ratio of two colours, 1 to 21.
inline double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace look {

inline std::string describe(const QWidget *widget)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text.left(60) + u'"';
    return name.toStdString();
}

inline QString shownText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

inline bool insideScrollArea(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget->parentWidget(); w && w != root->parentWidget();
         w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return true;
    return false;
}

// The part of `widget` on screen, in its window's coordinates; empty when none is.
inline QRect shownRect(const QWidget *widget)
{
    if (!widget->isVisible())
        return {};
    const QRect visible = widget->visibleRegion().boundingRect();
    if (visible.isEmpty())
        return {};
    return visible.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}

inline QImage windowShot(QWidget *root)
{
    QCoreApplication::processEvents();
    return root->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage part(const QImage &shot, const QRect &rect)
{
    const qreal ratio = shot.devicePixelRatio();
    return shot.copy(QRect(rect.topLeft() * ratio, rect.size() * ratio));
}

inline std::vector<QWidget *> shownWidgets(QWidget *root)
{
    std::vector<QWidget *> widgets;
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (!shownRect(widget).isEmpty())
            widgets.push_back(widget);
    return widgets;
}

} // namespace look

// Every shown, enabled text stands out from what is drawn behind it: 4.5:1, or 3:1 for large
// text (24 px, or 19 px bold). The background is the commonest colour of the widget's shown
// part, the text colour the pixel there that differs most from it.
inline LookFaults contrastFaults(QWidget *root)
{
    LookFaults faults;
    const QImage shot = look::windowShot(root);
    for (QWidget *widget : look::shownWidgets(root)) {
        if (look::shownText(widget).trimmed().isEmpty() || !widget->isEnabled())
            continue;
        // Partly scrolled out of view, the part left may hold no text at all.
        if (widget->visibleRegion().boundingRect() != widget->rect())
            continue;
        const QImage image = look::part(shot, look::shownRect(widget));
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                ++counts[line[x] | 0xFF000000u];
        }
        if (counts.empty())
            continue;
        const QColor background(
            std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                return a.second < b.second;
            })->first);
        double best = 1;
        for (const auto &[rgb, count] : counts)
            best = std::max(best, contrastRatio(background, QColor(rgb)));
        const QFont font = widget->font();
        const int pixels =
            font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72.0);
        const bool large = pixels >= 24 || (pixels >= 19 && font.weight() >= QFont::Bold);
        const double needed = large ? 3.0 : 4.5;
        if (best + 0.05 < needed)
            faults.push_back(look::describe(widget) + ": contrast " + std::to_string(best) +
                             " on " + background.name().toStdString() + ", needs " +
                             std::to_string(needed));
    }
    return faults;
}

// Every control that the Tab key reaches shows that it holds the focus, and is on screen; every
// button looks different disabled. The focus walks the Tab chain as a user's keys move it, and
// each button is disabled (or enabled) in turn and restored.
inline LookFaults stateFaults(QWidget *root)
{
    LookFaults faults;
    QWidget *window = root->window();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return {"the window never became active, so no focus could be shown"};
    auto drawn = [](QWidget *widget) {
        QCoreApplication::processEvents();
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto differ = [](const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return true;
        int changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++changed;
        return changed >= 4;
    };

    const std::vector<QWidget *> shown = look::shownWidgets(root);
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    std::map<QWidget *, QImage> unfocused;
    for (QWidget *widget : shown)
        if (widget->focusPolicy() & Qt::TabFocus)
            unfocused[widget] = drawn(widget);
    std::vector<QWidget *> visited;
    for (int step = 0; step < 300; ++step) {
        QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || std::find(visited.begin(), visited.end(), now) != visited.end())
            break;
        visited.push_back(now);
        if (!root->isAncestorOf(now) && root != now)
            continue;
        if (look::shownRect(now).isEmpty()) {
            faults.push_back(look::describe(now) + ": a Tab stop that is not on screen");
            continue;
        }
        const auto before = unfocused.find(now);
        if (before != unfocused.end() && !differ(before->second, drawn(now)))
            faults.push_back(look::describe(now) + ": shows no keyboard focus");
    }
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();

    for (QWidget *widget : shown) {
        if (!qobject_cast<QAbstractButton *>(widget))
            continue;
        const bool enabled = widget->isEnabled();
        const QImage as = drawn(widget);
        widget->setEnabled(!enabled);
        const QImage other = drawn(widget);
        widget->setEnabled(enabled);
        if (!differ(as, other))
            faults.push_back(look::describe(widget) + ": looks the same enabled and disabled");
    }
    return faults;
}

// Every label and button that is shown, or would be once scrolled to, holds its whole text:
// wrapped labels get the height their text needs, single lines the width, and nothing outside a
// scroll area is cut by its parents.
inline LookFaults clippingFaults(QWidget *root)
{
    LookFaults faults;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        const QString text = look::shownText(widget);
        if (text.trimmed().isEmpty())
            continue;
        if (!look::insideScrollArea(widget, root) &&
            widget->visibleRegion().boundingRect() != widget->rect()) {
            faults.push_back(look::describe(widget) + ": partly hidden by its parents");
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height() + 1)
                    faults.push_back(look::describe(widget) + ": wrapped text needs " +
                                     std::to_string(needed) + " px of height, has " +
                                     std::to_string(label->height()));
                continue;
            }
            const QSize needed = label->sizeHint();
            if (needed.width() > label->width() + 1 || needed.height() > label->height() + 1)
                faults.push_back(
                    look::describe(widget) + ": text needs " + std::to_string(needed.width()) +
                    "x" + std::to_string(needed.height()) + ", has " +
                    std::to_string(label->width()) + "x" + std::to_string(label->height()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QFontMetrics metrics(button->font());
            int needed = metrics.horizontalAdvance(QString(text).remove(u'&'));
            if (!button->icon().isNull())
                needed += button->iconSize().width();
            if (needed > button->width() || metrics.height() > button->height())
                faults.push_back(look::describe(widget) + ": text needs " + std::to_string(needed) +
                                 " px, has " + std::to_string(button->width()));
        }
    }
    return faults;
}

// All three checks, as one assertion.
inline ::testing::AssertionResult looksRight(QWidget *root)
{
    LookFaults faults = contrastFaults(root);
    for (LookFaults more : {stateFaults(root), clippingFaults(root)})
        faults.insert(faults.end(), more.begin(), more.end());
    if (faults.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (const std::string &fault : faults)
        result << "\n  " << fault;
    return result;
}

} // namespace ombrel::test
